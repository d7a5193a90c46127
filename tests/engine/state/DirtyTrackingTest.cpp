/*
 * Drives a processor through slot baselines, parameter changes, state applies and cross-thread
 * automation, and checks each slot's dirty flag and the change messages it posts. Parameter
 * reports may arrive on any thread but are compared only at a message-thread timer tick. Tests
 * either run that tick directly with runProcessorTimer or pump the message loop until the flag
 * settles. ChangeCounter counts posts; tests call take() after setup so that only later posts are
 * checked.
 */
#include "AllocationCounter.h"
#include "tests/support/NoAllocScope.h"
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace StateTest;

namespace
{
    struct DirtyCase
    {
        const char* id;
        float baseline; // in the parameter's own units, not snapped to its step
        float live;
        bool dirty;
    };

    class DirtyComparison : public ::testing::TestWithParam<DirtyCase>
    {
    };
} // namespace

// The baseline holds each tracked parameter's captured normalised value, except the one under
// test, which baselineFor converts from its own units. That entry is found by its position in
// ParameterIds::tracked, so the id list above must follow the same order. HPF 0 against 5 Hz and
// LPF 20001 against 25000 stay clean because both sides show OFF.
TEST_P (DirtyComparison, SlotIsDirtyOnlyWhenTheShownValueDiffers)
{
    const auto& c = GetParam();
    TrimbelAudioProcessor p;
    p.captureSlotBaseline (0);

    std::vector<float> baseline;
    for (auto* parameter : { "inputGain", "outputGain", "divuPedalSensitivity", "divuPedalOutput", "divuPedalDivu",
             "limiterButton", "filterButton", "hpfHz", "lpfHz", "wetPolarity", "msDelayForPhase",
             "globalMix", "channelMode" })
        baseline.push_back (p.apvts.getParameter (parameter)->getValue());

    const auto index = (size_t) ParameterIds::numTracked;
    for (size_t i = 0; i < index; ++i)
        if (juce::String (ParameterIds::tracked[i]) == c.id)
            baseline[i] = baselineFor (p, c.id, c.baseline);

    p.setSlotInfo (0, "User/Test", false, true, baseline);
    setValue (p, c.id, c.live);
    p.updateSlotDirty (0);

    EXPECT_EQ (p.slotDirty[0].load(), c.dirty);
}

const DirtyCase dirtyCases[] {
    { "inputGain", 1.001f, 1.0f, false },
    { "inputGain", 1.006f, 1.0f, true },
    { "outputGain", -3.0f, -3.01f, true },
    { "msDelayForPhase", 2.004f, 2.0f, false },
    { "hpfHz", 150.4f, 150.0f, false },
    { "hpfHz", 0.0f, 11.0f, true },
    { "hpfHz", 0.0f, 5.0f, false },
    { "lpfHz", 20001.0f, 19999.0f, true },
    { "lpfHz", 20001.0f, 25000.0f, false },
    { "globalMix", 50.4f, 50.0f, false },
    { "globalMix", 50.6f, 50.0f, true },
    { "limiterButton", 1.0f, 2.0f, true },
    { "channelMode", 1.0f, 1.0f, false },
    { "wetPolarity", 0.0f, 1.0f, true },
};

INSTANTIATE_TEST_SUITE_P (Table, DirtyComparison, ::testing::ValuesIn (dirtyCases));

// A slot without a baseline stays clean whatever changes. bypassOn is not tracked, so moving it
// neither dirties the slot nor posts.
TEST (DirtyTracking, BypassNeverDirtiesAndASlotWithoutBaselineNeverDoes)
{
    TrimbelAudioProcessor p;
    ChangeCounter changes (p);
    p.setSlotInfo (0, "User/None", false, false, {});

    setValue (p, "inputGain", 5.0f);
    runProcessorTimer (p);
    EXPECT_FALSE (p.slotDirty[0].load()); // no baseline yet

    p.captureSlotBaseline (0);
    changes.take();

    setValue (p, "bypassOn", 1.0f);
    runProcessorTimer (p);
    EXPECT_FALSE (p.slotDirty[0].load());
    EXPECT_EQ (changes.take(), 0);
}

// Only a flip of the flag posts. Two mix moves that dirty the slot post once, a third move while
// dirty posts nothing, and returning to the captured 100 % cleans it with one more post.
// pumpFor(40) leaves time for any extra post to reach the count.
TEST (DirtyTracking, PostsOnceForEachFlipAndNeverWhileTheFlagHolds)
{
    TrimbelAudioProcessor p;
    ChangeCounter changes (p);
    p.captureSlotBaseline (0);
    changes.take();

    setValue (p, "globalMix", 60.0f);
    setValue (p, "globalMix", 61.0f);
    ASSERT_TRUE (pumpUntil ([&]
        { return p.slotDirty[0].load(); }));
    pumpFor (40);
    EXPECT_EQ (changes.take(), 1);

    setValue (p, "globalMix", 62.0f);
    runProcessorTimer (p);
    EXPECT_TRUE (p.slotDirty[0].load());
    EXPECT_EQ (changes.take(), 0);

    setValue (p, "globalMix", 100.0f);
    ASSERT_TRUE (pumpUntil ([&]
        { return !p.slotDirty[0].load(); }));
    pumpFor (40);
    EXPECT_EQ (changes.take(), 1);
}

TEST (DirtyTracking, ChangesWhileAStateIsAppliedAreNotTracked)
{
    TrimbelAudioProcessor p;
    p.initialiseEmptySlots();
    p.captureSlotBaseline (0);

    juce::MemoryBlock other;
    setValue (p, "inputGain", 8.0f);
    // The blob records inputGain at 8. Setting it back to 0, the captured value, leaves slot A
    // clean before the apply.
    p.captureCurrentState (other);
    // The tick that compares the changes made before the apply runs before it. (Left to the real
    // timer, it could come after the apply on a busy machine and then compare the applied values.)
    setValue (p, "inputGain", 0.0f);
    runProcessorTimer (p);
    ASSERT_FALSE (p.slotDirty[0].load());

    // The apply changes the parameters with the restore flags up: the flag keeps its value, also
    // at the next tick.
    ASSERT_TRUE (p.applyStateBlob (other));
    runProcessorTimer (p);
    EXPECT_FLOAT_EQ (valueOf (p, "inputGain"), 8.0f);
    EXPECT_FALSE (p.slotDirty[0].load());
}

// The ids are built as juce::String before the thread starts, so their construction falls outside
// the counted scope. Each of the three kinds of report (tracked, untracked and unknown id) is made
// 100 times while the counter runs. Zero allocations is checked only when the build counts heap
// calls.
TEST (DirtyTracking, ParameterChangedOnAnotherThreadAllocatesNothingAndFlipsWithinATick)
{
    TrimbelAudioProcessor p;
    ChangeCounter changes (p);
    p.captureSlotBaseline (0);
    changes.take();

    // Move the parameter itself first, as automation would, then report it from a thread that is
    // not the message thread.
    auto* gain = p.apvts.getParameter ("inputGain");
    const juce::String tracked ("inputGain"), untracked ("bypassOn"), unknown ("notAParameter");
    int allocations = -1;

    std::thread automation ([&]
        {
        gain->setValue (gain->convertTo0to1 (6.0f));

        AllocationCounter counter;
        for (int i = 0; i < 100; ++i)
        {
            p.parameterChanged (tracked, 6.0f);
            p.parameterChanged (untracked, 1.0f);
            p.parameterChanged (unknown, 0.0f);
        }
        allocations = counter.count(); });
    automation.join();

    if (NoAllocScope::isCounting())
    {
        EXPECT_EQ (allocations, 0);
    }

    EXPECT_FALSE (p.slotDirty[0].load()); // nothing is compared off the message thread

    runProcessorTimer (p);
    EXPECT_TRUE (p.slotDirty[0].load());
    EXPECT_EQ (changes.take(), 1);
}

// setValue runs wholly on another thread; pumping the message loop must still raise the flag.
TEST (DirtyTracking, AutomationFromAnotherThreadReachesTheFlag)
{
    TrimbelAudioProcessor p;
    p.captureSlotBaseline (0);

    std::thread automation ([&]
        { setValue (p, "divuPedalSensitivity", 7.5f); });
    automation.join();

    EXPECT_TRUE (pumpUntil ([&]
        { return p.slotDirty[0].load(); }));
}

TEST (DirtyTracking, CaptureBaselineCleansTheSlotAndPosts)
{
    TrimbelAudioProcessor p;
    ChangeCounter changes (p);
    p.captureSlotBaseline (1);
    p.setSlotInfo (1, "User/X", true, true, std::vector<float> (13, 0.3f));
    changes.take();

    p.captureSlotBaseline (1);

    EXPECT_FALSE (p.slotDirty[1].load());
    EXPECT_TRUE (p.slotHasBaseline[1].load());
    EXPECT_FLOAT_EQ (p.slotBaselines[1][11].load(), 1.0f); // globalMix default 100 %
    EXPECT_EQ (changes.take(), 1);
}

// The other thread allocates only after go is set, while the counter is alive. A count of exactly
// 1 and a largest size of sizeof (double) show that its allocation was not counted here.
TEST (DirtyTracking, AllocationCounterSeesThisThreadsAllocationsOnly)
{
    if (!NoAllocScope::isCounting())
        GTEST_SKIP() << "this build has no heap-call counter";

    std::atomic<bool> go { false };
    std::thread other ([&]
        {
        while (! go.load())
            std::this_thread::yield();

        auto elsewhere = std::make_unique<int> (1); });

    AllocationCounter counter;
    auto here = std::make_unique<double> (2.0);
    go.store (true);
    other.join();

    EXPECT_EQ (counter.count(), 1);
    EXPECT_EQ (counter.largest(), sizeof (double));
}

// Automation sweeps globalMix through 0..0.99 and settles at 0.5. Meanwhile the message thread
// saves the host chunk and slot A's blob twenty times, pumping between saves. Afterwards the mix
// must read 50 % and slot A, captured at the default 100 %, must end dirty.
TEST (DirtyTracking, AutomationRacingTheMessageThreadEndsWithTheRightFlag)
{
    TrimbelAudioProcessor p;
    p.initialiseEmptySlots();
    p.captureSlotBaseline (0);

    // The host automates on its own thread while the message thread saves, copies and ticks.
    std::atomic<bool> running { true };
    std::thread automation ([&]
        {
        auto* mix = p.apvts.getParameter ("globalMix");
        for (int i = 0; running.load(); ++i)
            mix->setValueNotifyingHost ((float) (i % 100) / 100.0f);
        mix->setValueNotifyingHost (0.5f); });

    juce::MemoryBlock chunk, blob;
    for (int i = 0; i < 20; ++i)
    {
        p.getStateInformation (chunk);
        p.getSlotState (0, blob);
        pumpFor (5);
    }

    running.store (false);
    automation.join();

    EXPECT_TRUE (pumpUntil ([&]
        { return p.slotDirty[0].load(); }));
    EXPECT_FLOAT_EQ (valueOf (p, "globalMix"), 50.0f);
}
