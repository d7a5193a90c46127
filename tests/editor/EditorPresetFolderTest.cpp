// The preset browser while the folder changes underneath it (a second instance sharing the
// library deletes presets), and with presets that cannot be read: a load never puts another
// preset in place of the one asked for, and the host never hears bypass move.

#include "editor/PresetLoadFailureText.h"
#include "tests/editor/EditorPresetFixture.h"
#include "tests/support/HeardByTheHost.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"

using namespace EditorTest;

namespace
{
    /** Another instance of the plug-in in the same process, with its editor open: it shares the
        preset library with the fixture's. */
    struct SecondInstance
    {
        SecondInstance()
            : editor (dynamic_cast<TrimbelAudioProcessorEditor*> (processor.createEditorIfNeeded()))
        {
        }

        ~SecondInstance()
        {
            processor.editorBeingDeleted (editor.get());
        }

        /** Deletes a user preset as its user would: load it, "Delete Current Preset", confirm. */
        void deletePreset (const juce::String& key)
        {
            ASSERT_TRUE (editor->loadPresetByName (key)) << key;
            editor->requestDeletePreset();
            auto* question = DialogTest::topContent<ZelDialog::ConfirmContent> (*editor);
            ASSERT_NE (question, nullptr);
            DialogTest::clickButton (question->confirmButton);
        }

        TrimbelAudioProcessor processor;
        std::unique_ptr<TrimbelAudioProcessorEditor> editor;
    };
} // namespace

class PresetFolder : public EditorPresets
{
protected:
    void SetUp() override
    {
        EditorPresets::SetUp();
        other = std::make_unique<SecondInstance>();

        // Three user presets told apart by their input gain.
        writePreset ("User/A.zel", "Default.zel", { { "\"inputGain\" value=\"0.0\"", "\"inputGain\" value=\"1.0\"" } });
        writePreset ("User/B.zel", "Default.zel", { { "\"inputGain\" value=\"0.0\"", "\"inputGain\" value=\"2.0\"" } });
        writePreset ("User/C.zel", "Default.zel", { { "\"inputGain\" value=\"0.0\"", "\"inputGain\" value=\"3.0\"" } });
    }

    void TearDown() override
    {
        other.reset();
        EditorPresets::TearDown();
    }

    /** Sets the slot that plays on a preset and gives it an edit the user has not saved. */
    void playEdited (const juce::String& key)
    {
        ASSERT_TRUE (editor->loadPresetByName (key));
        setParameter ("divuPedalSensitivity", 9.5f);
        ASSERT_TRUE (pumpUntil ([this]
            { return processor->slotDirty[0].load(); }));
        editor->timerCallback();
        editor->presetFlashOverlay.setVisible (false);
    }

    /** The open dialog's title and message; clicks it away. */
    std::pair<juce::String, juce::String> takeMessage()
    {
        auto* message = DialogTest::topContent<ZelDialog::ConfirmContent> (*editor);

        if (message == nullptr)
            return {};

        EXPECT_EQ (editor->openDialogCount, 1) << "one message";
        std::pair<juce::String, juce::String> texts { message->titleLabel.getText(), message->messageLabel.getText() };
        EXPECT_FALSE (message->cancelButton.isVisible()) << "a message, not a question";
        DialogTest::clickButton (message->confirmButton);
        EXPECT_EQ (editor->openDialogCount, 0);
        return texts;
    }

    std::vector<juce::String> popupKeys()
    {
        std::vector<juce::String> listed, ticked;
        readPopupRows (listed, ticked);
        return listed;
    }

    static bool contains (const std::vector<juce::String>& keys, const juce::String& key)
    {
        return std::find (keys.begin(), keys.end(), key) != keys.end();
    }

    std::unique_ptr<SecondInstance> other;
};

TEST_F (PresetFolder, APickedPresetGoneFromTheFolderChangesNothingAndIsNamed)
{
    playEdited ("User/A");
    ASSERT_TRUE (contains (popupKeys(), "User/B"));

    other->deletePreset ("User/B");
    ASSERT_FALSE (presets().getChildFile ("User/B.zel").exists());

    // The popup still lists it (it is not read again on every opening), and the user picks it.
    editor->showPresetMenu();
    auto* content = popupContent();
    ASSERT_NE (content, nullptr);
    const auto row = std::find_if (content->visibleRows.begin(), content->visibleRows.end(), [] (const PresetEntry& r)
        { return r.key == "User/B"; });
    ASSERT_NE (row, content->visibleRows.end());
    const SlotsSeen before (*processor, *editor);

    const juce::Component::SafePointer<juce::CallOutBox> box (popupBox());
    content->listBoxItemClicked ((int) (row - content->visibleRows.begin()), UiTest::mouseAt (*content, { 10.0f, 10.0f }));
    ASSERT_TRUE (pumpUntil ([&box]
        { return box == nullptr; }));

    SlotsSeen (*processor, *editor).expectEqual (before);
    EXPECT_FALSE (editor->presetFlashOverlay.isVisible());
    EXPECT_EQ (takeMessage(), std::make_pair (juce::String ("Load Failed"), presetNotFoundMessage ("User/B")));
    SlotsSeen (*processor, *editor).expectEqual (before);

    const auto keys = popupKeys();
    EXPECT_FALSE (contains (keys, "User/B")) << "the list shows what the folder holds";
    EXPECT_TRUE (contains (keys, "User/C"));
}

TEST_F (PresetFolder, TheOverwriteQuestionNamesAPresetThePopupShows)
{
    ASSERT_FALSE (contains (popupKeys(), "User/New"));
    ASSERT_TRUE (other->processor.presetManager->saveUserPreset ("New").wasOk());

    editor->requestSavePreset();
    auto* nameContent = DialogTest::topContent<ZelDialog::PresetNameContent> (*editor);
    ASSERT_NE (nameContent, nullptr);
    nameContent->textEditor.setText ("New");
    DialogTest::clickButton (nameContent->confirmButton);

    auto* question = DialogTest::topContent<ZelDialog::ConfirmContent> (*editor);
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->messageLabel.getText(), "\"New\" already exists. Overwrite it?");
    DialogTest::clickButton (question->cancelButton);
    EXPECT_TRUE (contains (popupKeys(), "User/New"));
}

TEST_F (PresetFolder, StepsGoOnPastPresetsGoneFromTheFolderOrStayAndSaySo)
{
    playEdited ("User/A");
    editor->refreshPresetList();
    other->deletePreset ("User/B");

    // ">" goes on to the next preset that exists, without a word.
    editor->stepPreset (+1);
    EXPECT_EQ (slotName (0), "User/C");
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), 3.0f);
    EXPECT_EQ (editor->openDialogCount, 0);
    EXPECT_FALSE (contains (popupKeys(), "User/B"));

    // With every other preset gone, a step stays where it is and says so.
    playEdited ("User/A");
    editor->refreshPresetList();
    presets().getChildFile ("Factory").deleteRecursively();
    ASSERT_TRUE (presets().getChildFile ("User/C.zel").deleteFile());
    const SlotsSeen before (*processor, *editor);

    editor->stepPreset (-1);

    SlotsSeen (*processor, *editor).expectEqual (before);
    EXPECT_EQ (takeMessage(), std::make_pair (juce::String ("Load Failed"), presetNotFoundMessage ("Factory/Whisper Smasher")));
}

TEST_F (PresetFolder, DeletingAPresetGoneFromTheFolderSaysSoAndChangesNothing)
{
    playEdited ("User/C");
    other->deletePreset ("User/C");
    const SlotsSeen before (*processor, *editor);

    editor->requestDeletePreset();

    EXPECT_EQ (takeMessage(), std::make_pair (juce::String ("Delete Preset"), presetNotFoundMessage ("User/C")));
    SlotsSeen (*processor, *editor).expectEqual (before);
    EXPECT_TRUE (presets().getChildFile ("User/A.zel").existsAsFile());

    // Gone while the question was open: the same answer, and no default loaded in its place.
    playEdited ("User/A");
    editor->requestDeletePreset();
    auto* question = DialogTest::topContent<ZelDialog::ConfirmContent> (*editor);
    ASSERT_NE (question, nullptr);
    ASSERT_TRUE (presets().getChildFile ("User/A.zel").deleteFile());
    const SlotsSeen asked (*processor, *editor);
    DialogTest::clickButton (question->confirmButton);

    EXPECT_EQ (takeMessage(), std::make_pair (juce::String ("Delete Preset"), presetNotFoundMessage ("User/A")));
    SlotsSeen (*processor, *editor).expectEqual (asked);
}

TEST_F (PresetFolder, StepsGoOnPastARefusedPresetAndSayEachRefusal)
{
    ASSERT_TRUE (presets().getChildFile ("User/B.zel").replaceWithText ("<TRIMBELParamsV1><PARAM id="));
    playEdited ("User/A");
    editor->refreshPresetList();
    const SlotsSeen before (*processor, *editor);
    const auto refused = std::make_pair (juce::String ("Load Failed"), presetLoadFailureText ("User/B", false).message);

    editor->stepPreset (+1);
    EXPECT_EQ (takeMessage(), refused);
    SlotsSeen (*processor, *editor).expectEqual (before);

    editor->stepPreset (+1);
    EXPECT_EQ (slotName (0), "User/C") << "the step after the refused preset goes on from it";
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), 3.0f);

    editor->stepPreset (-1);
    EXPECT_EQ (takeMessage(), refused) << "each refusal is said";
    editor->stepPreset (-1);
    EXPECT_EQ (slotName (0), "User/A");

    // Once a preset is loaded, even the one that plays already, the steps start from it again.
    editor->stepPreset (+1);
    EXPECT_EQ (takeMessage(), refused);
    ASSERT_TRUE (editor->loadPresetByName ("User/A"));
    editor->stepPreset (+1);
    EXPECT_EQ (takeMessage(), refused);
}

TEST_F (PresetFolder, APresetLoadNeverMovesBypassForTheHost)
{
    writePreset ("User/Bypassed.zel", "Default.zel", { { "\"bypassOn\" value=\"0.0\"", "\"bypassOn\" value=\"1.0\"" } });

    for (const auto& [bypass, key] : { std::pair (0.0f, "User/Bypassed"), std::pair (1.0f, "User/A") })
    {
        SCOPED_TRACE (key);
        setParameter ("bypassOn", bypass);
        const HeardByTheHost heard (*processor);

        ASSERT_TRUE (editor->loadPresetByName (key));

        EXPECT_TRUE (heard.valuesOf ("bypassOn").empty());
        EXPECT_GT (heard.parameterChanges(), 0u) << "the preset's own values are heard";
        EXPECT_EQ (plainValue ("bypassOn"), bypass);
    }

    // The processor's own first load of "Factory/Default" keeps it too.
    setParameter ("bypassOn", 1.0f);
    const HeardByTheHost heard (*processor);
    ASSERT_TRUE (processor->presetManager->loadDefaultPreset());
    EXPECT_TRUE (heard.valuesOf ("bypassOn").empty());
}
