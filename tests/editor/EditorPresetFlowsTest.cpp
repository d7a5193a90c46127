// Saving, overwriting and deleting presets from the editor, through the real dialogs and a
// preset library in a temporary folder.

#include "editor/PresetLoadFailureText.h"
#include "editor/PresetSaveFailureText.h"
#include "tests/ui/dialogs/DialogTestSupport.h"

using namespace EditorTest;
using namespace DialogTest;

class PresetFlows : public EditorFixture
{
protected:
    // Runs the base setup first, because makeLibrary reads processor->apvts and writes into the
    // editor.
    void SetUp() override
    {
        EditorFixture::SetUp();
        makeLibrary (PresetFileWriter::standardOperations());
    }

    // The editor holds a raw pointer to the fixture's library, so the editor goes first, then the
    // library, and the temporary folder is removed from disk last.
    void TearDown() override
    {
        destroyEditor();
        library.reset();
        EditorFixture::TearDown();
        root.deleteRecursively();
    }

    // Builds a preset manager over the temporary root with the given file operations, so a test
    // can replace single writer steps and watch how the editor's flows react.
    void makeLibrary (PresetFileWriter::Operations operations)
    {
        // Clears the editor's pointer before the reassignment below destroys the previous library.
        if (editor != nullptr)
            editor->presetManager = nullptr;

        library = std::make_unique<PresetManager> (processor->apvts, "Vendor", "Product", nullptr, nullptr, nullptr,
            root, PresetFileWriter (operations));
        editor->presetManager = library.get();
        // Forces the editor to rebuild its list from the new library the next time it needs one,
        // instead of keeping keys from the old one.
        editor->presetListBuilt = false;
    }

    // Only the path a user preset of that name would take in the user folder, with the ".zel"
    // extension; nothing checks that the file exists.
    juce::File userFile (const juce::String& name) const { return library->getUserFolder().getChildFile (name + ".zel"); }

    // Saves the live parameter values through the library directly, with no dialog, so tests set a
    // value first to give the file known contents.
    void writeUserPreset (const juce::String& name)
    {
        ASSERT_TRUE (library->saveUserPreset (name).wasOk());
    }

    // A reference into the editor's cached name for the active slot: assigning it changes what the
    // save and delete flows read, but not the processor's own slot name.
    juce::String& activeKey() { return editor->cachedSlotPresetNames[editor->activeSlot]; }

    // Searches the editor's built list, not the files on disk, so it reflects what the popup would
    // offer.
    bool listHas (const juce::String& key) const
    {
        for (const auto& info : editor->presetList)
            if (info.key == key)
                return true;

        return false;
    }

    /** Opens the save dialog, types text and presses CONFIRM. */
    void saveThroughDialog (const juce::String& text)
    {
        // After the confirm click, any follow-up (invalid name, overwrite question, failure
        // notice) is the top dialog. A failed ASSERT here returns only from this helper, not from
        // the test.
        editor->requestSavePreset();
        auto* nameContent = topContent<ZelDialog::PresetNameContent> (*editor);
        ASSERT_NE (nameContent, nullptr);
        nameContent->textEditor.setText (text);
        clickButton (nameContent->confirmButton);
    }

    // Used both for two-button questions (overwrite, delete) and for one-button notices.
    ZelDialog::ConfirmContent* shownMessage() { return topContent<ZelDialog::ConfirmContent> (*editor); }

    void answerTopDialog (bool confirm)
    {
        auto* message = shownMessage();
        ASSERT_NE (message, nullptr);
        clickButton (confirm ? message->confirmButton : message->cancelButton);
    }

    // A unique temporary path per fixture instance, passed to the library as its root and deleted
    // recursively in TearDown.
    juce::File root { juce::File::createTempFile ("trimbel-preset-flows") };
    std::unique_ptr<PresetManager> library;
};

// The expectations give the rule: a "User/" key proposes its last path segment, a key with no
// folder proposes its own trimmed text, and a factory key in either letter case, or a blank one,
// proposes "My Preset".
TEST_F (PresetFlows, TheNameDialogProposesTheActiveUserPresetsNameOrMyPreset)
{
    const std::pair<const char*, const char*> cases[] {
        { "User/Drums/Kick", "Kick" },
        { "User/Snare Top", "Snare Top" },
        { "Factory/Default", "My Preset" },
        { "factory/Punch", "My Preset" },
        { "   ", "My Preset" },
        { "", "My Preset" },
        { "  Loose  ", "Loose" },
    };

    for (const auto& [key, proposed] : cases)
    {
        // Only the editor's cached name is set; the dialog takes its proposal from it.
        activeKey() = key;
        editor->requestSavePreset();
        auto* nameContent = topContent<ZelDialog::PresetNameContent> (*editor);
        ASSERT_NE (nameContent, nullptr) << key;
        EXPECT_EQ (nameContent->titleLabel.getText(), "Save Preset");
        EXPECT_EQ (nameContent->promptLabel.getText(), "Enter a name for the new preset");
        EXPECT_EQ (nameContent->textEditor.getText(), proposed) << key;
        // Cancel must close the dialog, so each case starts again with no dialog open.
        clickButton (nameContent->cancelButton);
        EXPECT_EQ (editor->openDialogCount, 0);
    }

    // makeLibrary left the list unbuilt, so the first requestSavePreset must have built it.
    EXPECT_TRUE (editor->presetListBuilt) << "the flow builds the list on first need";
}

TEST_F (PresetFlows, ANewNameSavesWithoutAskingAndLoadsTheNewPreset)
{
    setParameter (ParameterIds::divuPedalSensitivity, 7.0f);
    // The surrounding spaces are trimmed, so the file is "Kick.zel" and the key is "User/Kick".
    saveThroughDialog ("  Kick  ");

    EXPECT_EQ (editor->openDialogCount, 0) << "no question for a new name";
    EXPECT_TRUE (userFile ("Kick").existsAsFile());
    EXPECT_TRUE (listHas ("User/Kick"));
    EXPECT_EQ (activeKey(), "User/Kick");

    // The processor's slot name is checked as well as the editor's cached copy.
    juce::String a, b;
    processor->getSlotPresetNames (a, b);
    EXPECT_EQ (editor->activeSlot == 0 ? a : b, "User/Kick");
    // The new preset is loaded, but since it was written from the live values, the parameter stays
    // at 7.
    EXPECT_NEAR (plainValue (ParameterIds::divuPedalSensitivity), 7.0f, 0.01f);
    // Loading what was just saved leaves the slot clean.
    EXPECT_FALSE (editor->mirroredSlotDirty[editor->activeSlot]);
}

TEST_F (PresetFlows, RefusedNamesShowInvalidNameAndWriteNothing)
{
    // Empty, blank, dots only, reserved device names in either case, and dots with spaces are all
    // refused.
    for (const char* text : { "", "   ", "...", "CON", "lpt1", ". . ." })
    {
        saveThroughDialog (text);
        auto* message = shownMessage();
        ASSERT_NE (message, nullptr) << text;
        // A count of one means the name dialog has closed and only the notice is open.
        EXPECT_EQ (editor->openDialogCount, 1) << "the name dialog is not opened again";
        EXPECT_EQ (message->titleLabel.getText(), "Invalid Name");
        EXPECT_EQ (message->messageLabel.getText(), invalidPresetNameMessage());
        EXPECT_FALSE (message->cancelButton.isVisible());
        clickButton (message->confirmButton);
        EXPECT_EQ (editor->openDialogCount, 0);
    }

    // Counts folders as well as files, so a stray subfolder created during a refused save would
    // fail this too.
    EXPECT_EQ (library->getUserFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

// Traced cases: trailing dots and repeated ".zel" are stripped, "*" is dropped, the extension
// matches in any case, a space before it is trimmed, and ".zelda" is not the extension, so it
// stays. ".zel." cleans to nothing and is refused.
TEST_F (PresetFlows, TheNameASaveCleansIsTheNameItWritesListsAndLoads)
{
    struct Case
    {
        const char* typed;
        const char* key; // null: refused
    };

    const Case cases[] {
        { "Vocal.zel.", "User/Vocal" },
        { "Kick.zel.zel", "User/Kick" },
        { "x.zel..", "User/x" },
        { "Snare.zel*", "User/Snare" },
        { "Hat.ZEL", "User/Hat" },
        { "Lead .zel", "User/Lead" },
        { "Pad.zelda", "User/Pad.zelda" },
        { ".zel.", nullptr },
        { "~Tilde", nullptr },
    };

    // Searches recursively, so a file written into a subfolder is counted too.
    const auto userFiles = [this]
    { return library->getUserFolder().findChildFiles (juce::File::findFiles, true); };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Reset on every case, so the check below shows that saving keeps the live values.
        setParameter (ParameterIds::divuPedalSensitivity, 4.0f);
        const auto keyBefore = activeKey();
        const auto filesBefore = userFiles();

        saveThroughDialog (c.typed);

        if (c.key == nullptr)
        {
            auto* message = shownMessage();
            ASSERT_NE (message, nullptr);
            EXPECT_EQ (message->titleLabel.getText(), "Invalid Name");
            answerTopDialog (true);
            EXPECT_EQ (userFiles().size(), filesBefore.size());
            EXPECT_EQ (activeKey(), keyBefore);
            continue;
        }

        // One new file, listed and loaded under the key the slot is named with; the live values stay.
        EXPECT_EQ (editor->openDialogCount, 0);
        // Removing the earlier files leaves only what this save wrote, and exactly one file must
        // remain.
        auto added = userFiles();
        added.removeValuesIn (filesBefore);
        ASSERT_EQ (added.size(), 1);
        // The key and the file must map to each other in both directions.
        EXPECT_EQ (library->keyForFile (added.getFirst()), c.key);
        EXPECT_EQ (library->resolvePresetFile (c.key), added.getFirst());
        EXPECT_EQ (activeKey(), c.key);
        EXPECT_TRUE (library->listPresetKeys().contains (c.key));
        EXPECT_TRUE (listHas (c.key));
        EXPECT_NEAR (plainValue (ParameterIds::divuPedalSensitivity), 4.0f, 0.01f);

        // The same name again asks about the preset the popup shows under that name.
        saveThroughDialog (c.typed);
        auto* question = shownMessage();
        ASSERT_NE (question, nullptr);
        // The question names what follows the first "/", e.g. "User/Pad.zelda" gives "Pad.zelda".
        EXPECT_EQ (question->messageLabel.getText(), "\"" + juce::String (c.key).fromFirstOccurrenceOf ("/", false, false) + "\" already exists. Overwrite it?");
        // Cancelled so the file stays and the next case starts with no dialog open.
        answerTopDialog (false);
    }
}

TEST_F (PresetFlows, ANameThatCleansToAnExistingPresetsNameOverwritesThatPreset)
{
    setParameter (ParameterIds::divuPedalSensitivity, 2.0f);
    writeUserPreset ("Kick");
    setParameter (ParameterIds::divuPedalSensitivity, 9.0f);

    // "Kick.zel." cleans to "Kick", which matches the existing file, so the overwrite question
    // appears rather than a second file.
    saveThroughDialog ("Kick.zel.");
    auto* question = shownMessage();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->messageLabel.getText(), "\"Kick\" already exists. Overwrite it?");
    answerTopDialog (true);

    EXPECT_EQ (activeKey(), "User/Kick");
    EXPECT_NEAR (plainValue (ParameterIds::divuPedalSensitivity), 9.0f, 0.01f) << "the new values, not the old Kick's";
    // The file now holds the new value 9, and the count below confirms that no second file was
    // made.
    EXPECT_TRUE (userFile ("Kick").loadFileAsString().contains ("\"divuPedalSensitivity\" value=\"9"));
    EXPECT_EQ (library->getUserFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
}

TEST_F (PresetFlows, ATypedPathNeverLeavesTheUserFolder)
{
    const auto outside = root.getChildFile ("Vendor/Product/escape.zel");
    // Whatever the typed dots and slashes become, the file lands inside the user folder: exactly
    // one .zel there, and the active key resolves to it.
    saveThroughDialog ("../../escape");

    EXPECT_FALSE (outside.exists());
    EXPECT_FALSE (root.getChildFile ("Vendor/escape.zel").exists());
    EXPECT_EQ (library->getUserFolder().getNumberOfChildFiles (juce::File::findFiles, "*.zel"), 1);
    EXPECT_TRUE (activeKey().startsWith ("User/"));
    EXPECT_TRUE (library->resolvePresetFile (activeKey()).isAChildOf (library->getUserFolder()));
}

TEST_F (PresetFlows, AnExistingNameAsksBeforeOverwriting)
{
    setParameter (ParameterIds::divuPedalSensitivity, 2.0f);
    writeUserPreset ("Kick");
    const auto original = userFile ("Kick").loadFileAsString();
    setParameter (ParameterIds::divuPedalSensitivity, 9.0f);

    saveThroughDialog ("Kick");
    auto* question = shownMessage();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->titleLabel.getText(), "Overwrite Preset");
    EXPECT_EQ (question->messageLabel.getText(), "\"Kick\" already exists. Overwrite it?");
    EXPECT_EQ (question->confirmButton.getButtonText(), "OVERWRITE");
    EXPECT_EQ (question->cancelButton.getButtonText(), "CANCEL");

    // The first answer cancels; the second pass confirms and replaces the contents.
    answerTopDialog (false);
    EXPECT_EQ (userFile ("Kick").loadFileAsString(), original) << "cancel writes nothing";
    EXPECT_EQ (editor->openDialogCount, 0);

    saveThroughDialog ("Kick");
    answerTopDialog (true);
    EXPECT_NE (userFile ("Kick").loadFileAsString(), original);
    EXPECT_EQ (activeKey(), "User/Kick");
    EXPECT_EQ (editor->openDialogCount, 0);
}

// code is the failure expected, breakWriter (when set) breaks one writer step, and
// userFolderIsAFile puts a plain file where the user folder goes.
struct SaveFailureCase
{
    const char* name;
    int code;
    std::function<void (PresetFileWriter::Operations&)> breakWriter;
    bool userFolderIsAFile;
};

TEST_F (PresetFlows, EachSaveFailureShowsItsOwnTitleAndMessageAndChangesNothing)
{
    const SaveFailureCase cases[] {
        { "folder", PresetSaveResult::folderError, nullptr, true },
        { "access", PresetSaveResult::noWriteAccess,
            [] (auto& ops)
            { ops.hasWriteAccess = [] (const juce::File&)
              { return false; }; },
            false },
        { "temporary", PresetSaveResult::tempFileError,
            [] (auto& ops)
            { ops.writeTemporary = [] (const juce::File&, const juce::MemoryBlock&)
              { return PresetSaveResult::tempFileError; }; },
            false },
        { "write", PresetSaveResult::writeError,
            [] (auto& ops)
            { ops.writeTemporary = [] (const juce::File&, const juce::MemoryBlock&)
              { return PresetSaveResult::writeError; }; },
            false },
        { "commit", PresetSaveResult::commitError,
            [] (auto& ops)
            { ops.replaceTarget = [] (const juce::TemporaryFile&)
              { return false; }; },
            false },
    };

    for (const auto& c : cases)
    {
        // Fresh standard operations for each case, so one case's broken step does not carry into
        // the next.
        auto ops = PresetFileWriter::standardOperations();

        if (c.breakWriter)
            c.breakWriter (ops);

        makeLibrary (ops);

        // A text file in place of the folder makes the folder step fail.
        if (c.userFolderIsAFile)
        {
            library->getUserFolder().deleteRecursively();
            ASSERT_TRUE (library->getUserFolder().replaceWithText ("in the way"));
        }

        // Refreshed so that listBefore counts entries from this case's library.
        editor->refreshPresetList();
        const auto listBefore = editor->presetList.size();
        activeKey() = "Factory/Default";

        saveThroughDialog ("Kick");
        auto* message = shownMessage();
        ASSERT_NE (message, nullptr) << c.name;
        // The expected texts come from the same function whose table is checked in
        // PresetSaveFailureTexts.
        const auto expected = presetSaveFailureText (c.code);
        EXPECT_EQ (message->titleLabel.getText(), expected.title) << c.name;
        EXPECT_EQ (message->messageLabel.getText(), expected.message) << c.name;
        EXPECT_EQ (message->confirmButton.getButtonText(), "OK");
        EXPECT_FALSE (message->cancelButton.isVisible());
        EXPECT_EQ (editor->presetList.size(), listBefore) << c.name;
        EXPECT_EQ (activeKey(), "Factory/Default") << c.name;
        EXPECT_FALSE (userFile ("Kick").existsAsFile()) << c.name;

        clickButton (message->confirmButton);
        EXPECT_EQ (editor->openDialogCount, 0);

        // Removes the blocking file so later cases can create the user folder.
        if (c.userFolderIsAFile)
            library->getUserFolder().deleteFile();
    }
}

TEST (PresetSaveFailureTexts, EveryCodeHasItsTitleAndMessage)
{
    // Codes 1 to 7 each give a fixed title and message; codes outside that range, here 8 and -1,
    // fall back to "Save Failed" with an empty message.
    const std::tuple<int, const char*, const char*> table[] {
        { 1, "Invalid Name", "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces." },
        { 2, "Preset Folder Error", "The preset folder could not be created." },
        { 3, "No Write Access", "This preset location is not writable. Check folder permissions." },
        { 4, "Temporary File Error", "A temporary preset file could not be created." },
        { 5, "Write Error", "The preset data could not be written to disk." },
        { 6, "Commit Error", "The preset file could not replace the target file." },
        { 7, "Save Failed", "The preset could not be saved." },
        { 8, "Save Failed", "" },
        { -1, "Save Failed", "" },
    };

    for (const auto& [code, title, message] : table)
    {
        const auto text = presetSaveFailureText (code);
        EXPECT_EQ (text.title, title) << code;
        EXPECT_EQ (text.message, message) << code;
    }
}

TEST_F (PresetFlows, ALoadThatFailsAfterASaveOrADeleteKeepsTheSlotAsItWasAndNamesThePreset)
{
    struct Case
    {
        const char* name;
        const char* activeKeyBefore;
        const char* keyNotLoaded;
        std::function<void()> run;
    };

    const Case cases[] {
        // The file is written but cannot be read back.
        { "save", "Factory/Default", "User/Kick", [this]
            {
                // Wraps the standard write to keep only the first half of the bytes, so the save
                // succeeds but loading the truncated file fails.
                auto ops = PresetFileWriter::standardOperations();
                ops.writeTemporary = [write = ops.writeTemporary] (const juce::File& file, const juce::MemoryBlock& bytes)
                { return write (file, juce::MemoryBlock (bytes.getData(), bytes.getSize() / 2)); };
                makeLibrary (ops);
                saveThroughDialog ("Kick");
                EXPECT_TRUE (userFile ("Kick").existsAsFile());
                EXPECT_TRUE (listHas ("User/Kick")) << "the saved file is listed all the same";
            } },
        // The preset is deleted; the default that should follow cannot be read.
        { "delete", "User/Kick", "Factory/Default", [this]
            {
                writeUserPreset ("Kick");
                const auto factoryDefault = library->getFactoryFolder().getChildFile ("Default.zel");
                // Dropping the last 40 characters of the factory default makes the load that
                // follows the delete fail.
                ASSERT_TRUE (factoryDefault.replaceWithText (factoryDefault.loadFileAsString().dropLastCharacters (40)));
                editor->requestDeletePreset();
                answerTopDialog (true);
                EXPECT_FALSE (userFile ("Kick").exists());
            } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Processor and editor are both named, so each can be compared with the original after the
        // failed load.
        processor->setSlotPresetName (editor->activeSlot, c.activeKeyBefore);
        activeKey() = c.activeKeyBefore;
        // A value no preset holds, so the check below shows that no load was applied.
        setParameter (ParameterIds::divuPedalSensitivity, 3.0f);

        c.run();

        auto* message = shownMessage();
        ASSERT_NE (message, nullptr);
        EXPECT_EQ (message->titleLabel.getText(), "Load Failed");
        EXPECT_EQ (message->messageLabel.getText(), presetLoadFailureText (c.keyNotLoaded, false).message);
        EXPECT_EQ (activeKey(), c.activeKeyBefore);
        juce::String a, b;
        processor->getSlotPresetNames (a, b);
        EXPECT_EQ (editor->activeSlot == 0 ? a : b, c.activeKeyBefore);
        EXPECT_NEAR (plainValue (ParameterIds::divuPedalSensitivity), 3.0f, 0.01f);
        // No flash overlay is left showing after the failure.
        EXPECT_FALSE (editor->presetFlashOverlay.isVisible());

        clickButton (message->confirmButton);
        EXPECT_EQ (editor->openDialogCount, 0);
        // Restores standard operations and a fresh library before the next case.
        makeLibrary (PresetFileWriter::standardOperations());
    }
}

TEST_F (PresetFlows, ClosingTheEditorDuringTheFlowWritesNothing)
{
    editor->requestSavePreset();
    auto* nameContent = topContent<ZelDialog::PresetNameContent> (*editor);
    ASSERT_NE (nameContent, nullptr);
    nameContent->textEditor.setText ("Kick");
    // Return submits the name, and the editor is destroyed before any pending work runs; pumping
    // afterwards shows that nothing is written.
    nameContent->textEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    destroyEditor();
    pump (30);
    EXPECT_FALSE (userFile ("Kick").exists());

    // The same with the overwrite question open.
    createEditor();
    // A new editor does not have the fixture's library, so it is set again.
    editor->presetManager = library.get();
    writeUserPreset ("Snare");
    const auto original = userFile ("Snare").loadFileAsString();
    setParameter (ParameterIds::divuPedalSensitivity, 9.0f);
    saveThroughDialog ("Snare");
    ASSERT_NE (shownMessage(), nullptr);
    // Return on the dialog host answers the open overwrite question before the editor goes; the
    // file must keep its original contents.
    topHost (*editor)->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    destroyEditor();
    pump (30);
    EXPECT_EQ (userFile ("Snare").loadFileAsString(), original);
}

TEST_F (PresetFlows, DeleteRefusesWithoutAUserPreset)
{
    // An empty key and a factory key in either letter case are refused with a one-button notice.
    const std::pair<const char*, const char*> cases[] {
        { "", "No preset selected. Select a preset to delete." },
        { "Factory/Default", "Factory presets cannot be deleted." },
        { "FACTORY/Punch", "Factory presets cannot be deleted." },
    };

    const auto factoryCount = library->getFactoryFolder().getNumberOfChildFiles (juce::File::findFiles);

    for (const auto& [key, text] : cases)
    {
        activeKey() = key;
        editor->requestDeletePreset();
        auto* message = shownMessage();
        ASSERT_NE (message, nullptr) << key;
        EXPECT_EQ (message->titleLabel.getText(), "Delete Preset");
        EXPECT_EQ (message->messageLabel.getText(), text);
        EXPECT_FALSE (message->cancelButton.isVisible());
        clickButton (message->confirmButton);
        EXPECT_EQ (editor->openDialogCount, 0);
    }

    // No factory file was removed along the way.
    EXPECT_EQ (library->getFactoryFolder().getNumberOfChildFiles (juce::File::findFiles), factoryCount);
}

TEST_F (PresetFlows, ConfirmedDeleteRemovesOnlyThatUserPresetAndLoadsTheDefault)
{
    writeUserPreset ("Kick");
    writeUserPreset ("Snare");
    // Both presets are listed before the delete, so the checks below show the list losing only
    // Kick.
    editor->refreshPresetList();
    activeKey() = "User/Kick";

    editor->requestDeletePreset();
    auto* question = shownMessage();
    ASSERT_NE (question, nullptr);
    // Unlike the overwrite question, this one shows the full key, folder included.
    EXPECT_EQ (question->messageLabel.getText(), "Are you sure you want to permanently delete\n\"User/Kick\"?");
    EXPECT_EQ (question->confirmButton.getButtonText(), "DELETE");

    answerTopDialog (false);
    EXPECT_TRUE (userFile ("Kick").existsAsFile()) << "cancel deletes nothing";
    EXPECT_EQ (activeKey(), "User/Kick");

    editor->requestDeletePreset();
    answerTopDialog (true);
    EXPECT_FALSE (userFile ("Kick").exists());
    EXPECT_TRUE (userFile ("Snare").existsAsFile());
    EXPECT_TRUE (library->getFactoryFolder().getChildFile ("Default.zel").existsAsFile());
    EXPECT_FALSE (listHas ("User/Kick"));
    EXPECT_TRUE (listHas ("User/Snare"));
    // After the delete, the factory default is loaded into the slot.
    EXPECT_EQ (activeKey(), "Factory/Default");
    EXPECT_EQ (editor->openDialogCount, 0);
}

TEST_F (PresetFlows, DeleteNeverTouchesFilesOutsideTheUserFolder)
{
    // A copy of the factory default placed at the presets root, outside the User folder, that no
    // delete may remove.
    const auto loose = library->getPresetsRoot().getChildFile ("Loose.zel");
    ASSERT_TRUE (loose.replaceWithText (library->getFactoryFolder().getChildFile ("Default.zel").loadFileAsString()));
    const auto factoryDefault = library->getFactoryFolder().getChildFile ("Default.zel");
    const auto notInUser = "Only presets in the User folder can be deleted.";

    // A key without a "User/" folder gets notInUser; keys climbing out with "..", or naming
    // nothing that exists, get the not-found text. All are refused before any question.
    const std::pair<const char*, juce::String> cases[] {
        { "Loose", notInUser },
        { "User/../Factory/Default", presetNotFoundMessage ("User/../Factory/Default") },
        { "User/../Loose", presetNotFoundMessage ("User/../Loose") },
        { "Missing/Thing", presetNotFoundMessage ("Missing/Thing") },
        { "User/Gone", presetNotFoundMessage ("User/Gone") },
    };

    for (const auto& [key, text] : cases)
    {
        activeKey() = key;
        editor->requestDeletePreset();
        auto* message = shownMessage();
        ASSERT_NE (message, nullptr) << key;
        EXPECT_EQ (message->messageLabel.getText(), text) << key << ": refused before asking";
        EXPECT_FALSE (message->cancelButton.isVisible()) << key;
        answerTopDialog (true);
        EXPECT_EQ (editor->openDialogCount, 0) << key;
        EXPECT_EQ (activeKey(), key) << key << ": no other preset is loaded in its place";
    }

    EXPECT_TRUE (loose.existsAsFile());
    EXPECT_TRUE (factoryDefault.existsAsFile());
}

TEST_F (PresetFlows, DeleteActsOnTheKeyItAskedAboutAndLeavesAnotherPlayingSlotAlone)
{
    // B plays another preset by the time the question is answered: one of another name, or the
    // deleted one's twin in another letter case, which is a preset of its own only where letter
    // case tells files apart.
    const bool twinIsItsOwn = juce::File::areFileNamesCaseSensitive();
    // With a case-insensitive file system, writing "kick" overwrites the Kick file, so deleting
    // Kick removes B's preset and B falls back to the default. Otherwise B keeps its own file.
    const std::pair<const char*, const char*> cases[] {
        { "Snare", "User/Snare" },
        { "kick", twinIsItsOwn ? "User/kick" : "Factory/Default" },
    };
    // Prepares the processor at 48 kHz with 512-sample blocks before the slots are switched.
    processor->prepareToPlay (48000.0, 512);

    for (const auto& [otherName, expectedInB] : cases)
    {
        SCOPED_TRACE (otherName);
        writeUserPreset ("Kick");
        writeUserPreset (otherName);
        // Slot A plays Kick, slot B plays the other preset with an edit; A is active again when
        // the delete is asked.
        editor->selectSlot (0);
        ASSERT_TRUE (editor->loadPresetByName ("User/Kick"));
        editor->selectSlot (1);
        ASSERT_EQ (editor->activeSlot, 1);
        ASSERT_TRUE (editor->loadPresetByName ("User/" + juce::String (otherName)));
        setParameter (ParameterIds::divuPedalSensitivity, 9.0f);
        editor->selectSlot (0);

        // The question is about A's key, but B is made active before the answer, so the delete
        // must still act on "User/Kick".
        editor->requestDeletePreset();
        editor->selectSlot (1);
        answerTopDialog (true);

        EXPECT_FALSE (userFile ("Kick").existsAsFile());
        EXPECT_FALSE (listHas ("User/Kick"));
        EXPECT_EQ (editor->activeSlot, 1);
        EXPECT_EQ (activeKey(), expectedInB);
        // The other file survives exactly when B kept its own preset.
        EXPECT_EQ (userFile (otherName).existsAsFile(), juce::String (expectedInB) != "Factory/Default");

        if (juce::String (expectedInB) != "Factory/Default")
        {
            EXPECT_NEAR (plainValue (ParameterIds::divuPedalSensitivity), 9.0f, 0.01f) << "B keeps its edits";
        }

        EXPECT_EQ (editor->openDialogCount, 0);
        // Empties the user folder so the next case starts without either file.
        library->getUserFolder().deleteRecursively();
    }
}

TEST_F (PresetFlows, ANameDifferingOnlyInLetterCaseSavesUnderTheKeyTheLibraryLists)
{
    setParameter (ParameterIds::divuPedalSensitivity, 2.0f);
    writeUserPreset ("Vocal");
    setParameter (ParameterIds::divuPedalSensitivity, 9.0f);

    saveThroughDialog ("vocal");

    // Where letter case tells files apart, "vocal" is a preset of its own; elsewhere it is the
    // file "Vocal", and the question names it as the popup does.
    if (!juce::File::areFileNamesCaseSensitive())
    {
        auto* question = shownMessage();
        ASSERT_NE (question, nullptr);
        EXPECT_EQ (question->messageLabel.getText(), "\"Vocal\" already exists. Overwrite it?");
        answerTopDialog (true);
    }

    EXPECT_EQ (editor->openDialogCount, 0);
    EXPECT_TRUE (library->listPresetKeys().contains (activeKey())) << activeKey();
    // Two files where letter case tells names apart; otherwise the overwrite left one.
    EXPECT_EQ (library->getUserFolder().getNumberOfChildFiles (juce::File::findFiles), juce::File::areFileNamesCaseSensitive() ? 2 : 1);
    EXPECT_NEAR (plainValue (ParameterIds::divuPedalSensitivity), 9.0f, 0.01f);
}
