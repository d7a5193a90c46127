/*
 * Saving a user preset through PresetManager is tested here: the file it writes under User holds
 * every parameter of the live tree, reloading it brings back the saved values, overwriting leaves
 * one file, and bad names or failing writes return a code and message while the folder stays byte
 * for byte as it was. Each test builds its own manager on the fixture's temporary library through
 * makeManager. Failure tests pass a PresetFileWriter whose Operations override one hook: the
 * access check, the temporary write or the final replace. The read-only folder test is disabled
 * and runs only when the last test relaunches this binary in a process of its own.
 */
#include "PresetTestSupport.h"

#if !JUCE_WINDOWS
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace PresetTestSupport;

namespace
{
    // Adds helpers that read or set the whole parameter set at once, so a test can compare all
    // values by parameter ID.
    class PresetSave : public LibraryTest
    {
    protected:
        // Values in the parameters' own units, as the signal processing reads them.
        std::map<juce::String, float> currentValues()
        {
            std::map<juce::String, float> values;

            // Parameters that are not RangedAudioParameter are skipped; the rest are read from the
            // tree's raw value, so the map holds denormalised values keyed by ID.
            for (auto* parameter : host.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                    values[ranged->getParameterID()] = host.apvts.getRawParameterValue (ranged->getParameterID())->load();

            return values;
        }

        void setEveryParameter (float base)
        {
            // The counter gives each parameter, in host.getParameters() order, its own normalised
            // value wrapped into [0, 1): with base 0.31, parameter 0 gets 0.31, parameter 1 gets
            // 0.44, and parameter 6 gets fmod (1.09, 1) = 0.09.
            int i = 0;

            for (auto* parameter : host.getParameters())
                parameter->setValueNotifyingHost (std::fmod (base + 0.13f * (float) i++, 1.0f));
        }
    };
} // namespace

TEST_F (PresetSave, SaveThenLoadRestoresEveryValue)
{
    auto manager = makeManager();
    setEveryParameter (0.31f);
    const auto saved = currentValues();

    // The bare name is saved into the User folder; the test later loads it back under the key
    // "User/My Kick".
    const auto result = manager->saveUserPreset ("My Kick");
    EXPECT_EQ (result.code, PresetSaveResult::ok);
    EXPECT_TRUE (result.message.isEmpty());

    // A second base moves every parameter away from the saved values, so the load has something to
    // undo.
    setEveryParameter (0.77f);
    // Bypass is read after the move, because the load is expected to leave it where it is.
    const auto bypassBeforeLoad = currentValues().at ("bypassOn");
    // The manager's load callback, set up in makeManager, appends each loaded key to loadedKeys;
    // the check below needs exactly one entry.
    manager->loadPresetFile (manager->resolvePresetFile ("User/My Kick"));

    EXPECT_EQ (loadedKeys, juce::StringArray { "User/My Kick" });
    const auto loaded = currentValues();
    // The layout must give 14 ranged parameters, or the per-ID comparison below would cover fewer
    // values than the file holds.
    ASSERT_EQ (loaded.size(), 14u);

    // Every value but bypass, which a preset never moves.
    for (const auto& [id, value] : saved)
        EXPECT_FLOAT_EQ (loaded.at (id), id == "bypassOn" ? bypassBeforeLoad : value) << id;

    // Every value differed before the load, so each one was really restored.
    setEveryParameter (0.77f);
    // This proves the restore check is not vacuous: had any parameter landed on its saved value
    // anyway, its restore would prove nothing.
    for (const auto& [id, value] : currentValues())
        EXPECT_NE (value, saved.at (id)) << id;
}

TEST_F (PresetSave, TheFileHoldsEveryParameterButNoSlotProperties)
{
    auto manager = makeManager();
    // Slot properties are set on the live tree; the save must leave them out of the file but must
    // not strip them from the tree.
    host.apvts.state.setProperty ("isStateA", true, nullptr);
    host.apvts.state.setProperty ("presetName", "User/Other", nullptr);

    ASSERT_TRUE (manager->saveUserPreset ("Kick").wasOk());
    const auto text = readText (manager->userPresetFile ("Kick"));

    // The prologue and root are compared exactly, CRLF line endings included, and the root carries
    // the filterOffSentinelsVersion that TreeHost puts on the tree.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TRIMBELParamsV1 filterOffSentinelsVersion=\"1\">\r\n"));
    EXPECT_TRUE (text.endsWith ("</TRIMBELParamsV1>\r\n"));
    EXPECT_FALSE (text.contains ("isStateA"));
    EXPECT_FALSE (text.contains ("presetName"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    juce::StringArray ids;

    // Only direct PARAM children of the root are counted; bypassOn is written even though a load
    // never applies it.
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        ids.add (param->getStringAttribute ("id"));

    EXPECT_EQ (ids.size(), 14);
    EXPECT_TRUE (ids.contains ("bypassOn"));

    // The live tree keeps its own properties.
    EXPECT_TRUE (host.apvts.state.hasProperty ("presetName"));
}

TEST_F (PresetSave, OverwritingReplacesTheFileAndLeavesNoTemporaryFileBehind)
{
    auto manager = makeManager();
    setNormalised (host.apvts, "globalMix", 0.2f);
    ASSERT_TRUE (manager->saveUserPreset ("Kick").wasOk());
    setNormalised (host.apvts, "globalMix", 0.6f);
    // The padded name is trimmed to the same file, so this save overwrites the first one.
    ASSERT_TRUE (manager->saveUserPreset ("  Kick  ").wasOk());

    setNormalised (host.apvts, "globalMix", 0.9f);
    manager->loadPresetFile (manager->userPresetFile ("Kick"));
    // Reading 0.6 back shows the second save replaced the file's contents rather than leaving the
    // first.
    EXPECT_FLOAT_EQ (normalised (host.apvts, "globalMix"), 0.6f);

    // snapshot walks the folder recursively, hidden files included, so a leftover temporary file
    // would raise the count above one.
    const auto files = snapshot (library.presets().getChildFile ("User"));
    ASSERT_EQ (files.size(), 1u);
    EXPECT_EQ (files.begin()->first, "Kick.zel");
}

TEST_F (PresetSave, NamesThatCannotBeSavedAreRefusedWithTheirCodeAndMessage)
{
    auto manager = makeManager();
    // A plain file named Blocker sits where the save would need a folder, which forces the
    // folder-creation error.
    writeFile ("User/Blocker", "a file where a folder would have to be");

    struct Case
    {
        const char* name;
        int code;
        const char* message;
    };

    // Names are trimmed before checking: blank names count as empty, the Factory prefix is refused
    // in any letter case and after leading spaces, and a trailing .zel is refused in any case.
    const Case cases[] {
        { "", PresetSaveResult::invalidName, "Preset name cannot be empty." },
        { "   ", PresetSaveResult::invalidName, "Preset name cannot be empty." },
        { "Factory/Test", PresetSaveResult::invalidName, "Cannot save into Factory." },
        { "factory/Test", PresetSaveResult::invalidName, "Cannot save into Factory." },
        { " FACTORY/Default", PresetSaveResult::invalidName, "Cannot save into Factory." },
        { "Blocker/Kick", PresetSaveResult::folderError, "Failed to create preset parent directory." },
        // Saved as "<name>.zel.zel", these would be listed and loaded as another key.
        { "Vocal.zel", PresetSaveResult::invalidName, "Preset name is invalid." },
        { "a.zel.Zel", PresetSaveResult::invalidName, "Preset name is invalid." },
    };

    // A snapshot of the whole base folder shows that no refused case wrote anything anywhere, not
    // only in User.
    const auto before = snapshot (library.base);

    for (const auto& c : cases)
    {
        const auto result = manager->saveUserPreset (c.name);
        EXPECT_EQ (result.code, c.code) << c.name;
        EXPECT_EQ (result.message, c.message) << c.name;

        if (juce::String (c.message) == "Preset name is invalid.")
        {
            // For a name refused as invalid, userPresetFile returns an empty File, so a check for
            // an existing file before overwriting cannot match anything.
            EXPECT_EQ (manager->userPresetFile (c.name), juce::File()) << c.name << ": the overwrite check finds nothing either";
        }
    }

    EXPECT_EQ (snapshot (library.base), before);

    // A "/" in a name addresses a subfolder of "User".
    EXPECT_TRUE (manager->saveUserPreset ("Drums/Kick").wasOk());
    EXPECT_TRUE (library.presets().getChildFile ("User/Drums/Kick.zel").existsAsFile());
}

namespace
{
    struct FailureCase
    {
        const char* label;
        PresetFileWriter::Operations operations;
        int code;
        const char* message;
    };

    // Each case overrides a single hook and gives the code and message the manager must report for
    // it.
    std::vector<FailureCase> failureCases()
    {
        PresetFileWriter::Operations denied;
        denied.hasWriteAccess = [] (const juce::File&)
        { return false; };

        PresetFileWriter::Operations cannotOpen;
        cannotOpen.writeTemporary = [] (const juce::File&, const juce::MemoryBlock&)
        { return PresetSaveResult::tempFileError; };

        // Half the bytes reach the temporary file before the disk fills up.
        PresetFileWriter::Operations diskFull;
        // Half the bytes really land in the temporary file before the error is returned, so the
        // writer must also remove a partly written file.
        diskFull.writeTemporary = [] (const juce::File& temporary, const juce::MemoryBlock& bytes)
        {
            juce::FileOutputStream stream (temporary);
            stream.write (bytes.getData(), bytes.getSize() / 2);
            return PresetSaveResult::writeError;
        };

        PresetFileWriter::Operations renameFails;
        // The temporary file is complete, but the step that puts it in place of the target fails.
        renameFails.replaceTarget = [] (const juce::TemporaryFile&)
        { return false; };

        return {
            { "no write access", denied, PresetSaveResult::noWriteAccess, "Write access denied for preset target." },
            { "temporary file cannot be opened", cannotOpen, PresetSaveResult::tempFileError, "Failed to open temporary preset file." },
            { "writing fails half-way", diskFull, PresetSaveResult::writeError, "Failed while writing temporary preset file." },
            { "replacing fails", renameFails, PresetSaveResult::commitError, "Failed to replace preset target with temporary file." },
        };
    }
} // namespace

TEST_F (PresetSave, AFailedSaveLeavesTheOldFileIntactAndNoTemporaryFile)
{
    // The default writer saves Kick once, so every failure below has an existing file it must
    // leave untouched.
    makeManager()->saveUserPreset ("Kick");
    const auto user = library.presets().getChildFile ("User");
    const auto before = snapshot (user);
    ASSERT_EQ (before.size(), 1u);

    // The changed gain means any overwrite that got through would change Kick's bytes and show in
    // the snapshot.
    setNormalised (host.apvts, "inputGain", 0.9f);

    for (const auto& c : failureCases())
    {
        // Each case gets a fresh manager that owns a writer built from that case's hooks.
        auto manager = makeManager (PresetFileWriter (c.operations));
        const auto result = manager->saveUserPreset ("Kick");
        EXPECT_EQ (result.code, c.code) << c.label;
        EXPECT_EQ (result.message, c.message) << c.label;
        EXPECT_EQ (snapshot (user), before) << c.label;

        // A new preset fails the same way and leaves nothing at all.
        EXPECT_EQ (manager->saveUserPreset ("Snare").code, c.code) << c.label;
        EXPECT_EQ (snapshot (user), before) << c.label;
    }
}

TEST_F (PresetSave, ASaveThatReportsSuccessButLeavesNoFileIsACommitError)
{
    PresetFileWriter::Operations vanishing;
    // Success is reported without moving the temporary file, so the target never appears; the
    // manager must check for the file itself.
    vanishing.replaceTarget = [] (const juce::TemporaryFile&)
    { return true; };
    auto manager = makeManager (PresetFileWriter (vanishing));

    const auto result = manager->saveUserPreset ("Ghost");
    EXPECT_EQ (result.code, PresetSaveResult::commitError);
    EXPECT_EQ (result.message, "Preset file missing after save.");
}

TEST_F (PresetSave, TheLongestSanitisedNameStillSaves)
{
    auto manager = makeManager();
    const juce::String knob (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\x9b"));
    juce::String error;
    // Seventy copies of a character that UTF-8 encodes in four bytes go through
    // sanitisePresetName, which must report no error; the name it returns must then save to a file
    // that exists.
    const auto name = PresetManager::sanitisePresetName (juce::String::repeatedString (knob, 70), error);

    ASSERT_TRUE (error.isEmpty());
    EXPECT_EQ (manager->saveUserPreset (name).code, PresetSaveResult::ok);
    EXPECT_TRUE (manager->userPresetFile (name).existsAsFile());
}

#if !JUCE_WINDOWS
// Runs as an ordinary user only (see the test below): root may write into any folder.
TEST_F (PresetSave, DISABLED_InAReadOnlyUserFolderOverwriteAndNewNameBothReportNoWriteAccess)
{
    // Root ignores directory permissions, so under root the save would succeed and the test would
    // fail for the wrong reason.
    ASSERT_NE (::geteuid(), 0u) << "permissions do not bind root";

    auto manager = makeManager();
    ASSERT_TRUE (manager->saveUserPreset ("Kick").wasOk());
    const auto user = library.presets().getChildFile ("User");
    const auto before = snapshot (user);

    struct ReadOnly
    {
        // Mode 0555 keeps the folder readable and listable but not writable, for as long as this
        // object lives.
        explicit ReadOnly (const juce::File& f)
            : path (f.getFullPathName().toStdString())
        {
            ::chmod (path.c_str(), 0555);
        }
        ~ReadOnly() { ::chmod (path.c_str(), 0755); } // lets the fixture remove the library
        std::string path;
    } readOnly (user);

    setNormalised (host.apvts, "inputGain", 0.9f);

    // Overwriting an existing preset and creating a new one must both be refused up front with the
    // same code.
    for (const auto* name : { "Kick", "Snare" })
    {
        const auto result = manager->saveUserPreset (name);
        EXPECT_EQ (result.code, PresetSaveResult::noWriteAccess) << name;
        EXPECT_EQ (result.message, "Write access denied for preset target.") << name;
    }

    // Nothing in the folder changed, the existing Kick included.
    EXPECT_EQ (snapshot (user), before);
}

TEST (PresetSaveAsUser, AReadOnlyUserFolderRefusesOverwriteAndNewNameAlike)
{
    // The test binary runs that test again in a process of its own, as "nobody" when it is root.
    juce::StringArray command;

    // As root, setpriv switches to nobody and nogroup and clears the supplementary groups, so the
    // folder's permissions bind the child process.
    if (::geteuid() == 0)
        command.addArray ({ "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups" });

    // The child runs this same executable with the filter naming only the disabled test, plus the
    // flag that lets disabled tests run.
    command.addArray ({ juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
        "--gtest_also_run_disabled_tests",
        "--gtest_filter=PresetSave.DISABLED_InAReadOnlyUserFolderOverwriteAndNewNameBothReportNoWriteAccess" });

    juce::ChildProcess child;
    // The child's output goes into the failure message for any check that fails.
    ASSERT_TRUE (child.start (command));
    const auto output = child.readAllProcessOutput();
    EXPECT_TRUE (child.waitForProcessToFinish (60000));
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // Exit code 0 alone would also pass if the filter matched nothing; the summary line proves
    // exactly one test ran and passed.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
}
#endif
