/*
 * Keeps each delayed call as an owned timer object in a vector. When a timer fires, its object
 * hands itself back to fire, which removes it from the vector and then runs the function it
 * carried. Destroying the owner or cancelling destroys the timer objects, so a call that has not
 * run never runs.
 */
#include "ui/components/DelayedCalls.h"

#include <algorithm>

class DelayedCalls::PendingCall : public juce::Timer
{
public:
    PendingCall (DelayedCalls& ownerToTell, std::function<void()> callToRun)
        : owner (ownerToTell)
        , call (std::move (callToRun))
    {
    }

    ~PendingCall() override { stopTimer(); }

    void timerCallback() override { owner.fire (*this); }

    DelayedCalls& owner;
    std::function<void()> call;

private:
    JUCE_DECLARE_NON_COPYABLE (PendingCall)
};

DelayedCalls::DelayedCalls() = default;

DelayedCalls::~DelayedCalls() = default;

void DelayedCalls::callAfterDelay (int delayMs, std::function<void()> call)
{
    if (call == nullptr)
        return;

    pending.push_back (std::make_unique<PendingCall> (*this, std::move (call)));
    // juce::Timer repeats until stopped; the call runs only once because fire destroys its object
    // on the first tick.
    pending.back()->startTimer (delayMs);
}

void DelayedCalls::fire (PendingCall& call)
{
    // Taken out and forgotten before it runs: the function may start further calls or destroy
    // this object. The framework allows a timer to be deleted inside its own callback.
    auto function = std::move (call.call);
    const auto found = std::find_if (pending.begin(), pending.end(), [&call] (const auto& p)
        { return p.get() == &call; });

    if (found != pending.end())
        pending.erase (found);

    if (function != nullptr)
        function();
}

void DelayedCalls::runPendingNow()
{
    // Moved out first, so any calls the running functions start go into a fresh list and are left
    // for later, not run in this pass.
    auto calls = std::move (pending);
    pending.clear();

    // Every timer in the batch is stopped before the first function runs, so none can fire on its
    // own while earlier ones run.
    for (auto& call : calls)
        call->stopTimer();

    for (auto& call : calls)
    {
        auto function = std::move (call->call);
        call.reset();

        if (function != nullptr)
            function();
    }
}

void DelayedCalls::cancelAll()
{
    // Each PendingCall's destructor stops its timer, so none of these functions runs.
    pending.clear();
}

int DelayedCalls::numPending() const noexcept
{
    return (int) pending.size();
}
