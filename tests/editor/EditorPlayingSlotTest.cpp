// The editor shows the slot that plays: after the user's clicks and keys, also when the processor
// refuses the switch, and after a host loads a state that plays the other slot, from the message
// thread or any other, while the window shows or while it is hidden. A preset picked afterwards is
// named in the slot that plays. The tests named ...InAWindow do the same through a real window on
// a display (tools/test.sh runs them under Xvfb).

#include "engine/state/FactoryPresets.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/DesktopWindows.h"
#include "tests/support/FreshAppDataFolder.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/PresetCalloutContent.h"

#include <thread>

using namespace EditorTest;

class PlayingSlot : public EditorFixture
{
protected:
    void SetUp() override
    {
        if (!desktopWindowsAvailable())
            GTEST_SKIP() << desktopWindowsSkipReason;

        // The processor builds its preset library in the user's application-data folder.
        ASSERT_TRUE (appData.isReady());
        PresetManager::resetFactoryInstallForTesting();
        EditorFixture::SetUp();

        // The editor follows the processor's change messages only while it is showing; a
        // component on the desktop is showing headless too.
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    void TearDown() override
    {
        if (editor != nullptr && editor->isOnDesktop())
            editor->removeFromDesktop();

        EditorFixture::TearDown();
        pump (20);
    }

    juce::String slotName (int slot)
    {
        juce::String names[2];
        processor->getSlotPresetNames (names[0], names[1]);
        return names[slot];
    }

    /** The buttons, the active slot and the display all show slot with the given display text. */
    void expectShows (int slot, const char* display)
    {
        EXPECT_EQ (processor->isStateA.load(), slot == 0) << "the slot that plays";
        EXPECT_EQ (editor->activeSlot, slot);
        EXPECT_EQ (editor->slotAButton.selected, slot == 0);
        EXPECT_EQ (editor->slotBButton.selected, slot == 1);
        EXPECT_EQ (editor->presetDisplayButton.getButtonText(), display);
    }

    /** Slot A holds "Glue Factory" and slot B "Whisper Smasher"; returns the host's state of
        that moment, which plays A. Then B plays "Drumzilla Hug", shown by the editor. */
    juce::MemoryBlock showBAfterSavingAStateThatPlaysA()
    {
        processor->prepareToPlay (48000.0, 512);
        editor->selectSlot (1);
        EXPECT_TRUE (editor->loadPresetByName ("Factory/Whisper Smasher"));
        editor->selectSlot (0);
        EXPECT_TRUE (editor->loadPresetByName ("Factory/Glue Factory"));

        juce::MemoryBlock playsA;
        processor->getStateInformation (playsA);

        editor->selectSlot (1);
        EXPECT_TRUE (editor->loadPresetByName ("Factory/Drumzilla Hug"));
        expectShows (1, " Drumzilla Hug ");
        return playsA;
    }

    void loadHostState (const juce::MemoryBlock& state, bool fromOtherThread)
    {
        if (!fromOtherThread)
        {
            processor->setStateInformation (state.getData(), (int) state.getSize());
            return;
        }

        std::thread host ([this, &state]
            { processor->setStateInformation (state.getData(), (int) state.getSize()); });
        host.join();
    }

    /** Delivers the processor's pending change to the editor now, as the message loop would:
        the processor's update, its change message, then the editor's own update. */
    void deliverChangeNow()
    {
        processor->handleUpdateNowIfNeeded();
        processor->dispatchPendingMessages();
        editor->handleUpdateNowIfNeeded();
    }

    /** Names the slots "User/Kick" and "User/Snare" in the processor; the editor shows A's. */
    void nameSlotsKickAndSnare()
    {
        processor->setSlotPresetNames ("User/Kick", "User/Snare");
        editor->fetchSlotPresetName (0);
        editor->refreshPresetDisplay();
        expectShows (0, " Kick ");
    }

    /** After the host's state load: A plays and is shown with its own name, B keeps its own. */
    void expectAShownAndBKeptItsName()
    {
        expectShows (0, " Glue Factory ");
        EXPECT_EQ (editor->cachedSlotPresetNames[0], "Factory/Glue Factory");
        EXPECT_EQ (editor->cachedSlotPresetNames[1], "Factory/Whisper Smasher");
        EXPECT_EQ (slotName (1), "Factory/Whisper Smasher");
    }

    /** A preset picked now plays in A and is named in A only. */
    void expectPickedPresetNamedInAOnly()
    {
        EXPECT_EQ (slotName (0), "Factory/Punchy Pancakes");
        EXPECT_EQ (editor->cachedSlotPresetNames[0], "Factory/Punchy Pancakes");
        EXPECT_EQ (slotName (1), "Factory/Whisper Smasher");
        EXPECT_EQ (editor->cachedSlotPresetNames[1], "Factory/Whisper Smasher");
        expectShows (0, " Punchy Pancakes ");
    }

    FreshAppDataFolder appData;
};

//==================================================================================================
struct HostLoadCase
{
    const char* name;
    bool fromOtherThread;
    bool hiddenDuringLoad;
    bool pickBeforeTheChangeMessage; // the user picks a preset before the editor has heard of it
};

class HostStateLoad : public PlayingSlot,
                      public ::testing::WithParamInterface<HostLoadCase>
{
};

TEST_P (HostStateLoad, ShowsTheSlotThatPlaysAndTheNextPresetIsNamedInThatSlotOnly)
{
    const auto& c = GetParam();
    const auto playsA = showBAfterSavingAStateThatPlaysA();

    if (c.hiddenDuringLoad)
        editor->setVisible (false);

    loadHostState (playsA, c.fromOtherThread);
    ASSERT_TRUE (processor->isStateA.load());

    if (c.pickBeforeTheChangeMessage)
    {
        // The editor moves to A for the load; B's name is not on screen and is refreshed by the
        // change message.
        EXPECT_TRUE (editor->loadPresetByName ("Factory/Punchy Pancakes"));
        EXPECT_EQ (slotName (0), "Factory/Punchy Pancakes");
        EXPECT_EQ (slotName (1), "Factory/Whisper Smasher");
        expectShows (0, " Punchy Pancakes ");

        deliverChangeNow();
        expectPickedPresetNamedInAOnly();
        return;
    }

    if (c.hiddenDuringLoad)
    {
        // The whole change reaches the hidden editor, which keeps it until it is seen again.
        deliverChangeNow();
        ASSERT_TRUE (editor->slotStateChanged.load());
        editor->setVisible (true);
    }

    ASSERT_TRUE (pumpUntil ([this]
        { return editor->activeSlot == 0; }))
        << "the editor still shows B";
    expectAShownAndBKeptItsName();

    EXPECT_TRUE (editor->loadPresetByName ("Factory/Punchy Pancakes"));
    expectPickedPresetNamedInAOnly();
}

INSTANTIATE_TEST_SUITE_P (Table, HostStateLoad,
    ::testing::Values (HostLoadCase { "messageThread", false, false, false },
        HostLoadCase { "otherThread", true, false, false },
        HostLoadCase { "otherThreadWhileHidden", true, true, false },
        HostLoadCase { "messageThreadWhileHidden", false, true, false },
        HostLoadCase { "otherThreadPickedAtOnce", true, false, true }),
    [] (const ::testing::TestParamInfo<HostLoadCase>& param)
    { return std::string (param.param.name); });

//==================================================================================================
// A user's action on "the slot that plays" right after a host's state load, before its change
// message has reached the editor (which still shows B): it acts on A, which plays, and the editor
// moves there first. Slot A is named "User/Mine" by then.

struct SlotActionCase
{
    const char* name;
    const char* display; // what the editor shows afterwards
    void (*actAndCheck) (TrimbelAudioProcessorEditor& editor, TrimbelAudioProcessor& processor);
};

class ActionAfterHostStateLoad : public PlayingSlot,
                                 public ::testing::WithParamInterface<SlotActionCase>
{
};

TEST_P (ActionAfterHostStateLoad, ActsOnTheSlotThatPlays)
{
    const auto playsA = showBAfterSavingAStateThatPlaysA();
    const auto mine = processor->presetManager->getUserFolder().getChildFile ("Mine.zel");
    ASSERT_TRUE (mine.replaceWithText (FactoryPresets::factoryPresetXml ("Glue Factory.zel")));

    processor->setStateInformation (playsA.getData(), (int) playsA.getSize());
    processor->setSlotPresetName (0, "User/Mine");
    ASSERT_EQ (editor->activeSlot, 1) << "the change message is still on its way";

    GetParam().actAndCheck (*editor, *processor);
    expectShows (0, GetParam().display);
}

INSTANTIATE_TEST_SUITE_P (Table, ActionAfterHostStateLoad,
    ::testing::Values (
        SlotActionCase { "copyKey", " Mine ", [] (TrimbelAudioProcessorEditor& e, TrimbelAudioProcessor& p)
            {
                e.handleCommandMessage (TrimbelAudioProcessorEditor::copySlotCommandId);
                EXPECT_FLOAT_EQ (storedSlotValue (p, 1, "divuPedalDivu"), 64.0f) << "A was copied onto B";
                EXPECT_EQ (e.cachedSlotPresetNames[1], "User/Mine");
                EXPECT_EQ (e.buttonFlashOverlay.getBounds(), e.slotBButton.getBounds()) << "the slot copied to flashes";
            } },
        SlotActionCase { "save", " Mine ", [] (TrimbelAudioProcessorEditor& e, TrimbelAudioProcessor&)
            {
                e.requestSavePreset();
                auto* dialog = DialogTest::topContent<ZelDialog::PresetNameContent> (e);
                ASSERT_NE (dialog, nullptr);
                EXPECT_EQ (dialog->textEditor.getText(), "Mine") << "the playing slot's name is proposed";
                DialogTest::clickButton (dialog->cancelButton);
            } },
        SlotActionCase { "delete", " Mine ", [] (TrimbelAudioProcessorEditor& e, TrimbelAudioProcessor&)
            {
                e.requestDeletePreset();
                auto* dialog = DialogTest::topContent<ZelDialog::ConfirmContent> (e);
                ASSERT_NE (dialog, nullptr);
                EXPECT_EQ (dialog->messageLabel.getText(), "Are you sure you want to permanently delete\n\"User/Mine\"?");
                DialogTest::clickButton (dialog->cancelButton);
            } },
        SlotActionCase { "step", " Default ", [] (TrimbelAudioProcessorEditor& e, TrimbelAudioProcessor& p)
            {
                // "User/Mine" is the last listed preset: the next one is the first.
                e.refreshPresetList();
                e.handleCommandMessage (TrimbelAudioProcessorEditor::nextPresetCommandId);
                juce::String a, b;
                p.getSlotPresetNames (a, b);
                EXPECT_EQ (a, "Factory/Default");
                EXPECT_EQ (b, "Factory/Whisper Smasher");
            } }),
    [] (const ::testing::TestParamInfo<SlotActionCase>& param)
    { return std::string (param.param.name); });

//==================================================================================================
// Before the first prepare the slots hold no state: the processor cannot switch, and the editor
// stays on the slot that plays.

TEST_F (PlayingSlot, BeforeTheFirstPrepareAClickOnBOrTheAKeyLeavesTheEditorOnA)
{
    nameSlotsKickAndSnare();

    const std::pair<const char*, std::function<void()>> actions[] {
        { "click on B", [this]
            { click (editor->slotBButton); } },
        { "A key", [this]
            { editor->handleCommandMessage (TrimbelAudioProcessorEditor::switchSlotCommandId); } },
        { "click on A", [this]
            { click (editor->slotAButton); } },
    };

    for (const auto& [name, act] : actions)
    {
        SCOPED_TRACE (name);
        act();
        expectShows (0, " Kick ");
        EXPECT_EQ (editor->cachedSlotPresetNames[1], "Factory/Default") << "B's name is not fetched";
    }

    // Once prepared, the same click switches.
    processor->prepareToPlay (48000.0, 512);
    click (editor->slotBButton);
    expectShows (1, " Snare ");
}

//==================================================================================================
/** The same through a real window on a display: the clicks go through the window's peer. */
class PlayingSlotInAWindow : public PlayingSlot
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs a display (tools/test.sh runs this under Xvfb)";

        PlayingSlot::SetUp();
        ASSERT_NE (editor->getPeer(), nullptr);
        ASSERT_TRUE (pumpUntil ([this]
            { return editor->isShowing(); }));
    }

    /** A left click at a point of the editor, as the window system delivers it. */
    void clickAt (juce::Point<int> position)
    {
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        using Source = juce::MouseInputSource;
        const auto send = [this, peer] (juce::Point<int> at, juce::ModifierKeys buttons)
        {
            // Event times far apart, so that no two clicks count as a double click.
            eventTimeMs += 1000;
            peer->handleMouseEvent (Source::InputSourceType::mouse, at.toFloat(), buttons, Source::defaultPressure,
                Source::defaultOrientation, eventTimeMs);
        };

        send (position, juce::ModifierKeys::leftButtonModifier);
        send (position, {});
        // Away from the window, so the next click enters it afresh.
        send ({ position.x, editor->getHeight() + 100 }, {});
    }

    juce::int64 eventTimeMs = juce::Time::currentTimeMillis();

    void clickOn (juce::Component& child) { clickAt (editor->getLocalArea (child.getParentComponent(), child.getBounds()).getCentre()); }

    juce::CallOutBox* popupBox() { return dynamic_cast<juce::CallOutBox*> (editor->presetMenuBox.getComponent()); }

    /** Opens the preset popup with a click on the display and clicks the row of key. */
    void pickInThePopup (const juce::String& key)
    {
        clickOn (editor->presetDisplayButton);
        ASSERT_TRUE (pumpUntil ([this]
            { return popupBox() != nullptr && popupBox()->isShowing() && editor->presetMenuRelocations.numPending() == 0; }))
            << "the popup did not open";

        auto* box = popupBox();
        auto* content = box->getNumChildComponents() > 0 ? dynamic_cast<ZelDialog::PresetCalloutContent*> (box->getChildComponent (0)) : nullptr;
        ASSERT_NE (content, nullptr);

        int row = -1;

        for (int i = 0; i < (int) content->visibleRows.size(); ++i)
            if (content->visibleRows[(size_t) i].key == key)
                row = i;

        ASSERT_GE (row, 0) << key;
        const auto rowBounds = content->listBox.getRowPosition (row, true);
        clickAt (editor->getLocalArea (&content->listBox, rowBounds).getCentre());
    }
};

TEST_F (PlayingSlotInAWindow, AHostStateLoadFromAnotherThreadShowsAAndAPickedPresetIsNamedInAOnly)
{
    const auto playsA = showBAfterSavingAStateThatPlaysA();

    loadHostState (playsA, true);
    ASSERT_TRUE (pumpUntil ([this]
        { return editor->activeSlot == 0; }))
        << "the editor still shows B";
    expectAShownAndBKeptItsName();

    pickInThePopup ("Factory/Punchy Pancakes");
    ASSERT_TRUE (pumpUntil ([this]
        { return slotName (0) == "Factory/Punchy Pancakes"; }))
        << "the picked preset was not loaded";
    expectPickedPresetNamedInAOnly();
}

TEST_F (PlayingSlotInAWindow, BeforeTheFirstPrepareAClickOnBLeavesTheEditorOnA)
{
    nameSlotsKickAndSnare();
    clickOn (editor->slotBButton);
    expectShows (0, " Kick ");

    // The same click switches once the processor is prepared: the click did reach the button.
    processor->prepareToPlay (48000.0, 512);
    clickOn (editor->slotBButton);
    expectShows (1, " Snare ");
}
