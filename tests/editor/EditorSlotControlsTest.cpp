// The A and B buttons and the A and C keys: switching slots, the selected marks, the preset
// name shown for the live slot, and the copy onto the other slot with its flashes.

#include "tests/editor/EditorTestSupport.h"

using namespace EditorTest;

class SlotControls : public EditorFixture
{
protected:
    // The processor is prepared after the fixture's own setup; the state menu tests note that a
    // processor which never played has no stored state for its slot that is not live.
    void SetUp() override
    {
        EditorFixture::SetUp();
        processor->prepareToPlay (48000.0, 256);
    }

    // Checks that the four places holding the live slot agree: the editor's slot index, the
    // processor's A flag and the selected mark on each button, with slot 0 meaning A.
    void expectActive (int slot)
    {
        EXPECT_EQ (editor->activeSlot, slot);
        EXPECT_EQ (processor->isStateA.load(), slot == 0);
        EXPECT_EQ (editor->slotAButton.selected, slot == 0);
        EXPECT_EQ (editor->slotBButton.selected, slot == 1);
    }
};

TEST_F (SlotControls, ButtonsAndTheAKeySwitchSlotsAndKeepEachSlotsValues)
{
    // A gets 2.0 and B gets -7.0. Each switch must bring back the value the slot had when it was
    // left, both by button and by the switch command.
    setParameter ("inputGain", 2.0f);
    click (editor->slotBButton);
    expectActive (1);
    setParameter ("inputGain", -7.0f);

    click (editor->slotAButton);
    expectActive (0);
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), 2.0f);

    // Clicking the live slot again repeats the request and keeps it selected.
    click (editor->slotAButton);
    expectActive (0);
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), 2.0f);

    // The switch command toggles the live slot: from A it goes to B with -7.0, then back to A.
    editor->handleCommandMessage (TrimbelAudioProcessorEditor::switchSlotCommandId);
    expectActive (1);
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), -7.0f);
    editor->handleCommandMessage (TrimbelAudioProcessorEditor::switchSlotCommandId);
    expectActive (0);
}

TEST_F (SlotControls, TheDisplayShowsTheLiveSlotsPresetName)
{
    // Only the last segment of each path is shown, padded with one space on each side:
    // "User/Bass/Round" becomes " Round ".
    processor->setSlotPresetNames ("User/Kick", "User/Bass/Round");
    click (editor->slotBButton);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Round ");
    click (editor->slotAButton);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Kick ");
}

TEST_F (SlotControls, TheCKeyCopiesTheLiveSlotOntoTheOtherAndFlashesIt)
{
    // Runs once with A live and once with B live, so the copy is checked in both directions.
    for (int live : { 0, 1 })
    {
        SCOPED_TRACE (live);
        editor->selectSlot (live);
        setParameter ("globalMix", live == 0 ? 35.0f : 65.0f);
        processor->setSlotPresetName (live, live == 0 ? "User/Left" : "User/Right");
        // The flash is hidden first, so seeing it visible afterwards proves this copy showed it.
        editor->buttonFlashOverlay.setVisible (false);

        editor->handleCommandMessage (TrimbelAudioProcessorEditor::copySlotCommandId);

        // The target is the slot that is not live: 0 gives 1 and 1 gives 0.
        const int other = 1 - live;
        EXPECT_FLOAT_EQ (storedSlotValue (*processor, other, "globalMix"), live == 0 ? 35.0f : 65.0f);
        EXPECT_EQ (editor->cachedSlotPresetNames[other], live == 0 ? "User/Left" : "User/Right");
        EXPECT_TRUE (editor->buttonFlashOverlay.isVisible());
        EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), (other == 0 ? editor->slotAButton : editor->slotBButton).getBounds());
        // Right after the copy the flash over the target button still has 2 repeats to go, and the
        // live slot has not changed.
        EXPECT_EQ (editor->buttonFlashOverlay.repeatsLeft, 2);
        expectActive (live);
    }
}
