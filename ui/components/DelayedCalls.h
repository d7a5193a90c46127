#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

/** One-shot calls run on the message thread after a delay, owned by the object that starts them.
    Unlike juce::Timer::callAfterDelay, whose timer belongs to nobody and may outlive the window
    (or the plug-in module holding the call's code), a call that has not run when this object is
    destroyed or cancels it never runs, and its function is destroyed at once. Message thread only. */
class DelayedCalls
{
public:
    DelayedCalls();
    ~DelayedCalls();

    /** Runs call once, delayMs from now, independently of the calls already pending. */
    void callAfterDelay (int delayMs, std::function<void()> call);

    /** Runs every pending call now, in the order they were started; none of them runs again. */
    void runPendingNow();

    /** Drops every pending call without running it. */
    void cancelAll();

    /** The calls started that have neither run nor been dropped. */
    int numPending() const noexcept;

private:
    class PendingCall;

    /** The timer of call fired: removes it, then runs its function. */
    void fire (PendingCall& call);

    std::vector<std::unique_ptr<PendingCall>> pending;

    JUCE_DECLARE_NON_COPYABLE (DelayedCalls)
};
