// What the host hears of the user's actions in the editor: an action that changes what the host
// saves without moving a parameter is announced once, as a non-parameter state change (a VST3
// host's setDirty), so that the host asks before it closes the project; an action that changes
// nothing, and whatever the host does itself, is never announced.

#include "editor/StateClipboard.h"
#include "editor/ZelStateMenu.h"
#include "tests/editor/EditorPresetFixture.h"
#include "tests/support/DesktopWindows.h"
#include "tests/support/HeardByTheHost.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"

using namespace EditorTest;

namespace
{
    /** The host state with every parameter's value left out: what only a non-parameter change
        can move. */
    juce::String savedStateWithoutValues (TrimbelAudioProcessor& processor)
    {
        // Parses the binary state back to XML. A chunk that does not parse gives an empty string,
        // so both samples then compare equal.
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());

        if (xml == nullptr)
            return {};

        // The playing slot's stored state is the live values.
        xml->deleteAllChildElementsWithTagName (xml->getBoolAttribute ("isStateA", true) ? "STATE_A" : "STATE_B");
        // Written on a single line, so that two states compare as plain strings.
        return xml->toString (juce::XmlElement::TextFormat().singleLine());
    }
} // namespace

class HostNotices : public EditorPresets
{
protected:
    void SetUp() override
    {
        // The state menu needs a desktop window, so without one the whole suite is skipped rather
        // than failed.
        if (!desktopWindowsAvailable())
            GTEST_SKIP() << desktopWindowsSkipReason;

        // The clipboard is shared across tests. It is emptied before and after each test so that a
        // state copied in one test cannot make another test's paste succeed.
        getStateClipboard().clear();
        EditorPresets::SetUp();
        processor->prepareToPlay (48000.0, 256);

        // The state menu stays open only while the window shows.
        editor->addToDesktop (0);
        editor->setVisible (true);

        // Both presets are copies of Default.zel with inputGain's value replaced, by 2.0 and 3.0,
        // so loading either one moves a parameter.
        writePreset ("User/Kick.zel", "Default.zel", { { "\"inputGain\" value=\"0.0\"", "\"inputGain\" value=\"2.0\"" } });
        writePreset ("User/Snare.zel", "Default.zel", { { "\"inputGain\" value=\"0.0\"", "\"inputGain\" value=\"3.0\"" } });
    }

    void TearDown() override
    {
        // The window is taken off the desktop before the fixture tears the editor down; it may
        // already be gone.
        if (editor != nullptr && editor->isOnDesktop())
            editor->removeFromDesktop();

        EditorPresets::TearDown();
        getStateClipboard().clear();
    }

public:
    using EditorPresets::presets;

    TrimbelAudioProcessorEditor& ui() { return *editor; }

    ZelStateMenu& openStateMenu (int slot)
    {
        // Slot 0 is A and any other slot is B. A right-button press and release at (5, 5) opens
        // that slot's state menu in a call-out box.
        auto& button = slot == 0 ? editor->slotAButton : editor->slotBButton;
        const auto event = UiTest::mouseAt (button, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
        button.mouseDown (event);
        button.mouseUp (event);

        // The menu is searched for among the box's children. If the box or the menu is missing,
        // the function throws, which gtest reports as a failure.
        if (auto* box = dynamic_cast<juce::CallOutBox*> (editor->stateMenuBox.getComponent()))
            for (auto* child : box->getChildren())
                if (auto* menu = dynamic_cast<ZelStateMenu*> (child))
                    return *menu;

        throw std::runtime_error ("no state menu opened");
    }

    void typeNameAndSave (const juce::String& name)
    {
        // A name that already exists brings up a confirmation after this, which answerQuestion
        // answers.
        editor->requestSavePreset();
        auto* nameContent = DialogTest::topContent<ZelDialog::PresetNameContent> (*editor);
        ASSERT_NE (nameContent, nullptr);
        nameContent->textEditor.setText (name);
        DialogTest::clickButton (nameContent->confirmButton);
    }

    void answerQuestion (bool confirm)
    {
        // The question can appear only after posted calls run, so events are pumped until it is
        // the top dialog.
        ASSERT_TRUE (pumpUntil ([this]
            { return DialogTest::topContent<ZelDialog::ConfirmContent> (*editor) != nullptr; }));
        auto* question = DialogTest::topContent<ZelDialog::ConfirmContent> (*editor);
        DialogTest::clickButton (confirm ? question->confirmButton : question->cancelButton);
    }

protected:
    /** Lets every dialog result and posted call arrive. */
    void settle()
    {
        // Waits until no dialog or state menu is open, then pumps a little longer for the calls
        // their results posted.
        ASSERT_TRUE (pumpUntil ([this]
            { return editor->openDialogCount == 0 && editor->stateMenuBox.getComponent() == nullptr; }));
        pump (20);
    }
};

//==================================================================================================
struct ActionCase
{
    // In each row, arrange runs before the saved state is sampled and act runs after it; heard is
    // the exact number of state-change notices that act alone must cause.
    const char* action;
    void (*arrange) (HostNotices&);
    void (*act) (HostNotices&);
    int heard;
};

// Failures show the action's text instead of the struct's raw bytes.
void PrintTo (const ActionCase& action, std::ostream* out)
{
    *out << action.action;
}

class UserActions : public HostNotices,
                    public ::testing::WithParamInterface<ActionCase>
{
};

namespace
{
    // Arrangement for the rows that start from the fixture's freshly loaded state.
    void nothing (HostNotices&) {}

    void playKick (HostNotices& f)
    {
        ASSERT_TRUE (f.ui().loadPresetByName ("User/Kick"));
    }

    // Loads Kick into B while A keeps playing, so the two slots then hold different values.
    void playKickInBOnly (HostNotices& f)
    {
        f.ui().selectSlot (1);
        ASSERT_TRUE (f.ui().loadPresetByName ("User/Kick"));
        f.ui().selectSlot (0);
    }

    // Leaves a Kick state on the clipboard while A plays Snare, so pasting into B brings a name
    // different from A's.
    void copyAToClipboardWithAnotherName (HostNotices& f)
    {
        ASSERT_TRUE (f.ui().loadPresetByName ("User/Kick"));
        click (f.openStateMenu (0).copyStateItem);
        ASSERT_TRUE (f.ui().loadPresetByName ("User/Snare"));
    }
} // namespace

TEST_P (UserActions, AreHeardOnceWhenTheyChangeWhatTheHostSavesBesidesTheValues)
{
    const auto& action = GetParam();
    // The arrangement and its settling happen before the sample and the listener, so nothing they
    // announce is counted.
    action.arrange (*this);
    settle();

    const auto savedBefore = savedStateWithoutValues (*processor);
    HeardByTheHost heard (*processor);

    action.act (*this);
    settle();

    EXPECT_EQ (heard.stateChanges, action.heard) << action.action;
    // Checked alongside the count: a notice from another thread fails even when the count is
    // right.
    EXPECT_TRUE (heard.stateChangesOnMessageThread);

    // Each row that is heard really changed the saved state; each that is not, left it alone.
    EXPECT_EQ (savedStateWithoutValues (*processor) != savedBefore, action.heard > 0) << action.action;
}

// Counts are exact, so a notice sent twice fails a row just as a missing one does. Rows with 0 are
// actions that leave the saved state as it was.
const ActionCase userActionCases[] {
    // A and B: the slots hold equal values, so the switch moves no parameter.
    ActionCase { "switch to B with its button", nothing, [] (HostNotices& f)
        { click (f.ui().slotBButton); },
        1 },
    ActionCase { "switch with the A key", nothing, [] (HostNotices& f)
        { f.ui().handleCommandMessage (TrimbelAudioProcessorEditor::switchSlotCommandId); },
        1 },
    ActionCase { "press the button of the slot that plays", nothing, [] (HostNotices& f)
        { click (f.ui().slotAButton); },
        0 },

    // The state menu and the clipboard.
    ActionCase { "copy A to B from the menu", playKick, [] (HostNotices& f)
        { click (f.openStateMenu (0).copyItem); },
        1 },
    ActionCase { "copy with the C key", playKick, [] (HostNotices& f)
        { f.ui().handleCommandMessage (TrimbelAudioProcessorEditor::copySlotCommandId); },
        1 },
    ActionCase { "copy a state to the clipboard", playKick, [] (HostNotices& f)
        { click (f.openStateMenu (0).copyStateItem); },
        0 },
    ActionCase { "paste into the slot that does not play", copyAToClipboardWithAnotherName, [] (HostNotices& f)
        { click (f.openStateMenu (1).pasteItem); },
        1 },
    ActionCase { "paste with nothing pastable", nothing, [] (HostNotices& f)
        { EXPECT_FALSE (f.ui().pasteStateIntoSlot (1)); },
        0 },
    ActionCase { "reset the slot that does not play", playKickInBOnly, [] (HostNotices& f)
        { click (f.openStateMenu (1).resetItem); },
        1 },
    ActionCase { "reset the slot that plays", playKick, [] (HostNotices& f)
        { click (f.openStateMenu (0).resetItem); },
        1 },

    // Presets.
    ActionCase { "pick a preset", nothing, [] (HostNotices& f)
        { EXPECT_TRUE (f.ui().loadPresetByName ("User/Kick")); },
        1 },
    ActionCase { "step to the next preset", playKick, [] (HostNotices& f)
        { f.ui().handleCommandMessage (TrimbelAudioProcessorEditor::nextPresetCommandId); },
        1 },
    ActionCase { "step to the previous preset", playKick, [] (HostNotices& f)
        { f.ui().handleCommandMessage (TrimbelAudioProcessorEditor::previousPresetCommandId); },
        1 },
    ActionCase { "load the preset that plays again, unedited", playKick, [] (HostNotices& f)
        { EXPECT_TRUE (f.ui().loadPresetByName ("User/Kick")); },
        0 },
    ActionCase { "pick a preset gone from the folder", nothing, [] (HostNotices& f)
        {
            // The file is deleted after being written, so the load fails and a dialog reports it;
            // confirming that dialog must announce nothing.
            f.presets().getChildFile ("User/Kick.zel").deleteFile();
            EXPECT_FALSE (f.ui().loadPresetByName ("User/Kick"));
            click (DialogTest::topContent<ZelDialog::ConfirmContent> (f.ui())->confirmButton);
        },
        0 },
    ActionCase { "save a preset", nothing, [] (HostNotices& f)
        { f.typeNameAndSave ("Vocal"); },
        1 },
    ActionCase { "save a preset with the Return key", nothing, [] (HostNotices& f)
        {
            f.ui().requestSavePreset();
            auto* nameContent = DialogTest::topContent<ZelDialog::PresetNameContent> (f.ui());
            ASSERT_NE (nameContent, nullptr);
            nameContent->textEditor.setText ("Vocal");
            // Return in the field saves just as the confirm button does, and must be heard once as
            // well.
            nameContent->textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        },
        1 },
    ActionCase { "save over a preset, confirmed", nothing, [] (HostNotices& f)
        {
            f.typeNameAndSave ("Kick");
            // Overwriting Kick asks first; only the confirmed answer saves and is heard, and the
            // cancelled row below hears nothing.
            f.answerQuestion (true);
        },
        1 },
    ActionCase { "save over a preset, cancelled", nothing, [] (HostNotices& f)
        {
            f.typeNameAndSave ("Kick");
            f.answerQuestion (false);
        },
        0 },
    ActionCase { "delete the preset that plays", playKick, [] (HostNotices& f)
        {
            f.ui().requestDeletePreset();
            // A confirmed delete is heard once; the cancelled row below expects no notice.
            f.answerQuestion (true);
        },
        1 },
    ActionCase { "cancel a delete", playKick, [] (HostNotices& f)
        {
            f.ui().requestDeletePreset();
            f.answerQuestion (false);
        },
        0 },

    // The shortcut switch is saved with the project; bypass is a parameter of its own.
    ActionCase { "turn the shortcuts off", nothing, [] (HostNotices& f)
        { click (f.ui().shortcutsButton); },
        1 },
    ActionCase { "bypass with the B key", nothing, [] (HostNotices& f)
        { f.ui().handleCommandMessage (TrimbelAudioProcessorEditor::toggleBypassCommandId); },
        0 }
};

// Each row runs as a separate test, and PrintTo labels its failures with the row's action text.
INSTANTIATE_TEST_SUITE_P (Editor, UserActions, ::testing::ValuesIn (userActionCases));

//==================================================================================================
TEST_F (HostNotices, WhatTheHostDoesItselfIsNeverAnnounced)
{
    // A project's state: B plays, with names of its own.
    ASSERT_TRUE (editor->loadPresetByName ("User/Kick"));
    // B gets Snare, so the saved project holds a different name in each slot.
    editor->selectSlot (1);
    ASSERT_TRUE (editor->loadPresetByName ("User/Snare"));
    juce::MemoryBlock project;
    processor->getStateInformation (project);
    // After the project is saved, A is moved to the factory default, so loading the project later
    // really changes the state.
    editor->selectSlot (0);
    ASSERT_TRUE (editor->loadPresetByName ("Factory/Default"));
    settle();

    HeardByTheHost heard (*processor);

    // The host loads the project, with the editor open and again with it closed.
    processor->setStateInformation (project.getData(), (int) project.getSize());
    settle();
    // The timer pass makes the editor read the loaded names, and B must now show Snare.
    editor->timerCallback();
    EXPECT_EQ (editor->cachedSlotPresetNames[1], "User/Snare");

    // The project is loaded again with no editor, then an editor opens and closes over it; the one
    // counter spans all of these steps.
    destroyEditor();
    processor->setStateInformation (project.getData(), (int) project.getSize());
    pump (40);

    // The editor opening over the loaded state, and closing.
    createEditor();
    pump (40);
    editor->timerCallback();
    destroyEditor();
    pump (40);

    EXPECT_EQ (heard.stateChanges, 0);

    // A new instance's first load of the default preset, and its first editor.
    TrimbelAudioProcessor fresh;
    HeardByTheHost heardFresh (fresh);
    std::unique_ptr<juce::AudioProcessorEditor> freshEditor (fresh.createEditorIfNeeded());
    pump (40);
    // The processor is told of the deletion before the editor is freed.
    fresh.editorBeingDeleted (freshEditor.get());
    freshEditor.reset();
    pump (20);
    EXPECT_EQ (heardFresh.stateChanges, 0);
}
