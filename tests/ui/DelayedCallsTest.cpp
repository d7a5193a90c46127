// Calls run after a delay and owned by the object that starts them: each runs once, and none
// outlives its owner or a cancel, not even as a function kept alive by a timer.

#include "tests/support/MessageLoop.h"
#include "ui/components/DelayedCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
    /** Runs the message loop until a timer of delayMs started now has fired: every timer due
        earlier has had its turn by then. */
    void runTimersDueWithin (int delayMs)
    {
        DelayedCalls marker;
        bool fired = false;
        marker.callAfterDelay (delayMs, [&fired]
            { fired = true; });
        ASSERT_TRUE (MessageLoop::runUntil ([&fired]
            { return fired; }));
    }
} // namespace

TEST (DelayedCalls, EachCallRunsOnceAfterItsDelayWhateverElseIsPending)
{
    DelayedCalls calls;
    std::vector<int> ran;

    for (const int delayMs : { 16, 1, 16 })
        calls.callAfterDelay (delayMs, [&ran, delayMs]
            { ran.push_back (delayMs); });

    EXPECT_EQ (calls.numPending(), 3);
    ASSERT_TRUE (MessageLoop::runUntil ([&ran]
        { return ran.size() == 3; }));
    EXPECT_EQ (calls.numPending(), 0);

    runTimersDueWithin (40);
    std::sort (ran.begin(), ran.end());
    EXPECT_EQ (ran, (std::vector<int> { 1, 16, 16 }));
}

TEST (DelayedCalls, ACallPendingWhenItsOwnerGoesIsDestroyedAtOnceAndNeverRuns)
{
    bool ran = false;
    auto token = std::make_shared<int> (0);
    const std::weak_ptr<int> captured (token);

    {
        DelayedCalls calls;
        calls.callAfterDelay (1, [&ran, token]
            { ran = true; });
        token.reset();
        EXPECT_FALSE (captured.expired()) << "the pending call holds its function";
    }

    EXPECT_TRUE (captured.expired()) << "the function went with its owner";
    runTimersDueWithin (20);
    EXPECT_FALSE (ran);
}

TEST (DelayedCalls, RunPendingNowRunsEveryCallInStartOrderAndCancelAllDropsThem)
{
    DelayedCalls calls;
    std::vector<int> ran;
    calls.callAfterDelay (150, [&ran]
        { ran.push_back (1); });
    calls.callAfterDelay (1, [&ran]
        { ran.push_back (2); });

    calls.runPendingNow();
    EXPECT_EQ (ran, (std::vector<int> { 1, 2 }));
    EXPECT_EQ (calls.numPending(), 0);

    auto token = std::make_shared<int> (0);
    const std::weak_ptr<int> captured (token);
    calls.callAfterDelay (1, [&ran, token]
        { ran.push_back (3); });
    token.reset();
    calls.cancelAll();
    EXPECT_TRUE (captured.expired());
    EXPECT_EQ (calls.numPending(), 0);

    runTimersDueWithin (200);
    EXPECT_EQ (ran, (std::vector<int> { 1, 2 })) << "nothing ran twice, and the cancelled call never";
}
