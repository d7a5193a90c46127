/*
 * Checks that postStateChange coalesces notifications. Ten posts from another thread reach a
 * listener as a single change message once the message loop runs. After that message is delivered,
 * the next post queues a new one. releaseResources drops a message that is still queued, and a
 * later post is delivered as usual.
 */
#include "engine/TrimbelAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    struct CountingListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    };

    // Runs the message loop for 30 ms, so queued change messages reach listeners.
    void pumpMessages() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }
} // namespace

TEST (ProcessorNotification, PostsFromAnotherThreadCollapseIntoOneChangeMessage)
{
    TrimbelAudioProcessor processor;
    CountingListener listener;
    processor.addChangeListener (&listener);
    // Delivers anything queued while the processor was built, then zeroes the count so only the
    // posts below are measured.
    pumpMessages();
    listener.calls = 0;

    std::thread audio ([&processor]
        {
        for (int i = 0; i < 10; ++i)
            processor.postStateChange(); });
    audio.join();
    pumpMessages();

    EXPECT_EQ (listener.calls, 1);

    // Once the message has gone out, the next post queues a fresh one.
    processor.postStateChange();
    pumpMessages();
    EXPECT_EQ (listener.calls, 2);

    processor.removeChangeListener (&listener);
}

TEST (ProcessorNotification, ReleaseResourcesDropsAQueuedMessageAndAllowsANewOne)
{
    TrimbelAudioProcessor processor;
    CountingListener listener;
    processor.addChangeListener (&listener);
    pumpMessages();
    listener.calls = 0;

    processor.postStateChange();
    processor.releaseResources();
    pumpMessages();
    EXPECT_EQ (listener.calls, 0);

    processor.postStateChange();
    pumpMessages();
    EXPECT_EQ (listener.calls, 1);

    processor.removeChangeListener (&listener);
}
