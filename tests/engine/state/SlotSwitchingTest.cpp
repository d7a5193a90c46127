/*
 * Drives the processor's A/B slots through their public calls: switching, copying, resetting,
 * storing blobs and naming. Most tests start from InitialisedProcessor, set parameters with
 * setValue and read them back with valueOf in their own units. ChangeCounter counts the change
 * messages a call posts, and snapshot compares the saved state plus bypass before and after a
 * call. bypassOn belongs to the instance rather than a slot, so no switch, copy, reset or applied
 * blob may change it.
 */
#include "StateTestSupport.h"

#include "engine/state/SlotBlob.h"

#include <gtest/gtest.h>

using namespace StateTest;

namespace
{
    /** A processor whose slots hold the live state, as after the first prepareToPlay. */
    struct InitialisedProcessor
    {
        // Fills both slots from the live defaults, so a first switch to B lands on the defaults
        // instead of failing.
        InitialisedProcessor() { processor.initialiseEmptySlots(); }
        TrimbelAudioProcessor processor;
    };

    juce::MemoryBlock blobOf (const juce::String& xmlText)
    {
        auto xml = juce::parseXML (xmlText);
        juce::MemoryBlock blob;
        // Uses the framework's own binary envelope, the layout the processor's captures also use.
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
        return blob;
    }

    juce::String presetName (TrimbelAudioProcessor& processor, int slot)
    {
        juce::String a, b;
        processor.getSlotPresetNames (a, b);
        // Any slot other than 0 reads B's name.
        return slot == 0 ? a : b;
    }
} // namespace

TEST (SlotSwitching, AToBToAKeepsBothSlotsAndNeverTouchesBypass)
{
    InitialisedProcessor fixture;
    auto& p = fixture.processor;

    setValue (p, "inputGain", 3.0f);
    setValue (p, "hpfHz", 120.0f);
    setValue (p, "limiterButton", 2.0f);
    setValue (p, "bypassOn", 1.0f);

    // B holds the defaults from initialisation, so inputGain and hpfHz land at 0 while bypassOn
    // stays at 1.
    p.switchToStateB();
    EXPECT_FALSE (p.isStateA.load());
    EXPECT_FLOAT_EQ (valueOf (p, "inputGain"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "hpfHz"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "bypassOn"), 1.0f);

    setValue (p, "inputGain", -5.0f);
    setValue (p, "globalMix", 40.0f);
    setValue (p, "bypassOn", 0.0f);

    // Leaving B stored its edits. A comes back with its own values and globalMix at its default of
    // 100, while the bypass set on B carries over.
    p.switchToStateA();
    EXPECT_TRUE (p.isStateA.load());
    EXPECT_FLOAT_EQ (valueOf (p, "inputGain"), 3.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "hpfHz"), 120.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "limiterButton"), 2.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "globalMix"), 100.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "bypassOn"), 0.0f);

    p.switchToStateB();
    EXPECT_FLOAT_EQ (valueOf (p, "inputGain"), -5.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "globalMix"), 40.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "limiterButton"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "bypassOn"), 0.0f);
}

TEST (SlotSwitching, FirstVisitTakesABaselineAndSwitchingPostsOnce)
{
    InitialisedProcessor fixture;
    auto& p = fixture.processor;
    ChangeCounter changes (p);
    changes.take();

    // The first visit captures a clean baseline and posts one message; switching to the slot
    // already active posts none.
    p.switchToStateB();
    EXPECT_TRUE (p.slotHasBaseline[1].load());
    EXPECT_FALSE (p.slotDirty[1].load());
    EXPECT_EQ (changes.take(), 1);

    p.switchToStateB();
    EXPECT_EQ (changes.take(), 0);
}

TEST (SlotSwitching, SwitchingToAnEmptySlotFailsKeepsTheActiveSlotAndStillPosts)
{
    TrimbelAudioProcessor p; // slots not yet initialised: B has no state
    ChangeCounter changes (p);
    changes.take();
    setValue (p, "inputGain", 4.0f);

    // With B empty the switch fails: A stays active with the live values, yet a change message is
    // still posted.
    p.switchToStateB();

    EXPECT_TRUE (p.isStateA.load());
    EXPECT_FLOAT_EQ (valueOf (p, "inputGain"), 4.0f);
    EXPECT_FALSE (p.slotHasBaseline[1].load());
    EXPECT_EQ (changes.take(), 1);

    juce::MemoryBlock stored;
    EXPECT_FALSE (p.getSlotState (1, stored));

    // The outgoing slot's blob was refreshed, so a later copy of it carries the live state.
    p.initialiseEmptySlots();
    // initialiseEmptySlots fills only B here, since A already holds the blob refreshed by the
    // failed switch.
    p.switchToStateB();
    p.switchToStateA();
    EXPECT_FLOAT_EQ (valueOf (p, "inputGain"), 4.0f);
}

TEST (SlotSwitching, AppliedBlobsAreMigratedAndNeverSetBypassOrNonFiniteValues)
{
    InitialisedProcessor fixture;
    auto& p = fixture.processor;
    setValue (p, "outputGain", 2.0f);

    const auto old = blobOf (R"(<TRIMBELParamsV1><PARAM id="hpfHz" value="10.0"/><PARAM id="lpfHz" value="20000.0"/>)"
                             R"(<PARAM id="bypassOn" value="1.0"/><PARAM id="inputGain" value="-7.5"/>)"
                             R"(<PARAM id="outputGain" value="nan"/></TRIMBELParamsV1>)");

    // The blob has no sentinel marker, so it is migrated: hpfHz 10 becomes 0 and lpfHz 20000
    // becomes 20001. Its bypassOn is ignored, and the NaN outputGain takes the default even though
    // it was 2.
    EXPECT_TRUE (p.applyStateBlob (old));

    EXPECT_FLOAT_EQ (valueOf (p, "hpfHz"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "lpfHz"), 20001.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "inputGain"), -7.5f);
    EXPECT_FLOAT_EQ (valueOf (p, "bypassOn"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "outputGain"), 0.0f); // not a number: the default, as when missing
    EXPECT_EQ ((int) p.apvts.state.getProperty ("filterOffSentinelsVersion"), 1);
}

TEST (SlotCopy, SameSlotAfterClampingIsASuccessfulNoOp)
{
    InitialisedProcessor fixture;
    auto& p = fixture.processor;
    ChangeCounter changes (p);
    const auto before = snapshot (p);
    changes.take();

    // Indices are clamped to 0 or 1, so -3 becomes 0 and 7 becomes 1. Each call then copies a slot
    // onto itself, returns true and posts nothing.
    EXPECT_TRUE (p.copySlot (0, 0));
    EXPECT_TRUE (p.copySlot (-3, 0));
    EXPECT_TRUE (p.copySlot (1, 7));

    EXPECT_EQ (changes.take(), 0);
    EXPECT_EQ (snapshot (p), before);
}

TEST (SlotCopy, CarriesAParameterChangeMadeJustBefore)
{
    InitialisedProcessor fixture;
    auto& p = fixture.processor;

    // The tree has not caught up with this change yet; the copy must still see it.
    setValue (p, "inputGain", 7.0f);
    ASSERT_TRUE (p.copySlot (0, 1));

    juce::ValueTree copied;
    ASSERT_TRUE (p.getSlotStateTree (1, copied));
    EXPECT_DOUBLE_EQ ((double) copied.getChildWithProperty ("id", "inputGain").getProperty ("value"), 7.0);

    setValue (p, "globalMix", 30.0f);
    juce::MemoryBlock clipboard;
    // Reading the active slot likewise returns the live globalMix of 30, not the blob stored at
    // the last switch.
    ASSERT_TRUE (p.getSlotState (0, clipboard));
    EXPECT_DOUBLE_EQ ((double) SlotBlob::toTree (clipboard, "TRIMBELParamsV1").getChildWithProperty ("id", "globalMix").getProperty ("value"), 30.0);
}

TEST (SlotCopy, IntoTheActiveSlotAppliesStateNameFlagsAndBaseline)
{
    InitialisedProcessor fixture;
    auto& p = fixture.processor;

    p.switchToStateB();
    setValue (p, "divuPedalDivu", 80.0f);
    std::vector<float> baseline (13, 0.25f);
    // Gives B a padded name, thirteen baseline values of 0.25 and both flags set.
    p.setSlotInfo (1, "  User/Bright  ", true, true, baseline);
    p.switchToStateA();
    setValue (p, "bypassOn", 1.0f);

    // Copying into the active slot applies B's parameters live but keeps bypassOn at 1, trims the
    // name, takes the baseline and copies the dirty flag.
    ASSERT_TRUE (p.copySlot (1, 0));

    EXPECT_TRUE (p.isStateA.load());
    EXPECT_FLOAT_EQ (valueOf (p, "divuPedalDivu"), 80.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "bypassOn"), 1.0f);
    EXPECT_EQ (presetName (p, 0), "User/Bright");
    EXPECT_TRUE (p.slotHasBaseline[0].load());
    EXPECT_EQ (p.slotDirty[0].load(), p.slotDirty[1].load());

    for (int i = 0; i < 13; ++i)
        EXPECT_FLOAT_EQ (p.slotBaselines[0][i].load(), 0.25f);
}

TEST (SlotCopy, FromASlotWithoutStateFailsAndChangesNothing)
{
    TrimbelAudioProcessor p;
    p.setSlotPresetName (0, "User/Keep");

    EXPECT_FALSE (p.copySlot (1, 0));
    EXPECT_EQ (presetName (p, 0), "User/Keep");
}

TEST (SlotReset, ActiveSlotTakesDefaultsKeepsBypassAndStaysClean)
{
    InitialisedProcessor fixture;
    auto& p = fixture.processor;
    p.captureSlotBaseline (0);
    p.setSlotPresetName (0, "User/Loud");
    setValue (p, "inputGain", 9.0f);
    setValue (p, "hpfHz", 300.0f);
    setValue (p, "channelMode", 1.0f);
    setValue (p, "bypassOn", 1.0f);

    // Every parameter except bypassOn returns to its default, the name becomes Factory/Default and
    // a baseline is taken.
    ASSERT_TRUE (p.resetSlotToDefaults (0));

    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged->getParameterID() == "bypassOn")
            EXPECT_FLOAT_EQ (ranged->getValue(), 1.0f);
        else
            EXPECT_NEAR (ranged->getValue(), ranged->getDefaultValue(), 1.0e-6f) << ranged->getParameterID();
    }

    EXPECT_EQ (presetName (p, 0), "Factory/Default");
    EXPECT_TRUE (p.slotHasBaseline[0].load());

    // Neither the apply nor a later timer tick may mark the slot.
    runProcessorTimer (p);
    EXPECT_FALSE (p.slotDirty[0].load());
}

TEST (SlotReset, InactiveSlotGetsDefaultsWithoutTouchingTheLiveState)
{
    InitialisedProcessor fixture;
    auto& p = fixture.processor;
    setValue (p, "outputGain", -4.0f);
    p.switchToStateB();
    setValue (p, "outputGain", 6.0f);
    p.switchToStateA();

    // Only B's stored blob is rewritten, so the live outputGain of -4 stays.
    ASSERT_TRUE (p.resetSlotToDefaults (1));
    EXPECT_FLOAT_EQ (valueOf (p, "outputGain"), -4.0f);

    p.switchToStateB();
    // B now opens at the default of 0 instead of its earlier 6, and clean.
    EXPECT_FLOAT_EQ (valueOf (p, "outputGain"), 0.0f);
    EXPECT_FALSE (p.slotDirty[1].load());
}

TEST (SlotInfo, ClampsBaselinesFillsMissingOnesAndNeedsABaselineToBeDirty)
{
    TrimbelAudioProcessor p;

    // The blank name becomes Factory/Default. Baselines are clamped to 0..1 and NaN becomes 0, so
    // 2.0 reads 1 and -1 reads 0. The five values given are padded with zeros to 13.
    p.setSlotInfo (1, "   ", true, true, { 0.1f, 2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.9f });
    EXPECT_EQ (presetName (p, 1), "Factory/Default");
    EXPECT_TRUE (p.slotDirty[1].load());

    const float expected[] { 0.1f, 1.0f, 0.0f, 0.0f, 0.9f, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (int i = 0; i < 13; ++i)
        EXPECT_FLOAT_EQ (p.slotBaselines[1][i].load(), expected[i]) << i;

    // With no baselines the slot ends without one, and so it cannot stay dirty.
    p.setSlotInfo (1, " User/Trimmed ", true, false, {});
    EXPECT_EQ (presetName (p, 1), "User/Trimmed");
    EXPECT_FALSE (p.slotDirty[1].load());
    EXPECT_FALSE (p.slotHasBaseline[1].load());
}

TEST (SlotState, SetSlotStateStoresCleanBlobsAndRefusesInvalidOnes)
{
    InitialisedProcessor fixture;
    auto& p = fixture.processor;
    juce::MemoryBlock empty;
    EXPECT_FALSE (p.setSlotState (1, empty));

    const auto withExtras = blobOf (R"(<TRIMBELParamsV1 isStateA="0" presetName="x"><PARAM id="bypassOn" value="1"/>)"
                                    R"(<PARAM id="inputGain" value="2.5"/></TRIMBELParamsV1>)");
    // Stored into inactive B, the blob loses isStateA, presetName and its bypassOn PARAM, and the
    // live state is left as it was.
    ASSERT_TRUE (p.setSlotState (1, withExtras));

    juce::ValueTree stored;
    ASSERT_TRUE (p.getSlotStateTree (1, stored));
    EXPECT_FALSE (stored.hasProperty ("isStateA"));
    EXPECT_FALSE (stored.hasProperty ("presetName"));
    EXPECT_FALSE (stored.getChildWithProperty ("id", "bypassOn").isValid());
    EXPECT_FLOAT_EQ (valueOf (p, "inputGain"), 0.0f); // inactive slot: live state untouched

    // In the active slot the same blob is applied, but not its bypassOn of 1.
    ASSERT_TRUE (p.setSlotState (0, withExtras)); // active slot: applied
    EXPECT_FLOAT_EQ (valueOf (p, "inputGain"), 2.5f);
    EXPECT_FLOAT_EQ (valueOf (p, "bypassOn"), 0.0f);
}

TEST (SlotState, InitialisationFillsOnlyEmptySlotsAndOnlyOnce)
{
    TrimbelAudioProcessor p;
    // B is filled before initialisation, so initialisation treats it as occupied and keeps its 20.
    ASSERT_TRUE (p.setSlotState (1, blobOf (R"(<TRIMBELParamsV1><PARAM id="globalMix" value="20"/></TRIMBELParamsV1>)")));
    setValue (p, "globalMix", 70.0f);

    // A is still empty and takes the live globalMix of 70.
    p.initialiseEmptySlots();
    setValue (p, "globalMix", 10.0f);
    p.initialiseEmptySlots();

    p.switchToStateB();
    EXPECT_FLOAT_EQ (valueOf (p, "globalMix"), 20.0f);

    // Slot A received the state of the first initialisation and then the live one on leaving.
    p.switchToStateA();
    EXPECT_FLOAT_EQ (valueOf (p, "globalMix"), 10.0f);
}

TEST (SlotNames, AreTrimmedAndNeverEmpty)
{
    TrimbelAudioProcessor p;
    EXPECT_EQ (presetName (p, 0), "Factory/Default");

    // The empty name for B falls back to Factory/Default.
    p.setSlotPresetNames ("  User/A ", "");
    EXPECT_EQ (presetName (p, 0), "User/A");
    EXPECT_EQ (presetName (p, 1), "Factory/Default");

    // Slot 5 is clamped to B.
    p.setSlotPresetName (5, "Factory/Warm");
    EXPECT_EQ (presetName (p, 1), "Factory/Warm");
}
