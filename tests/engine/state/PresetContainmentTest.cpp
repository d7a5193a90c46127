/*
 * Checks that a preset manager keeps every read and write inside its preset library. The fixture
 * places a valid preset as bait beside the library and a second one a level above it. Hostile keys
 * and names, as well as files handed in directly, must resolve to no file, load nothing and write
 * nothing. The file size limit, a manager without an application-data folder, and a missing or
 * unusable HOME are covered too. Loads are observed through the loadedKeys callback and the
 * inputGain parameter, and writes through a snapshot of the whole test folder.
 */
#include "PresetTestSupport.h"

#include "engine/platform/AppDataFolder.h"
#include "engine/state/FactoryPresets.h"
#include "engine/state/PresetFileReader.h"

#include "tests/support/ScopedEnvironmentVariable.h"

using namespace PresetTestSupport;

namespace
{
    class PresetContainment : public LibraryTest
    {
    protected:
        PresetContainment()
        {
            // A valid preset beside the library, and one a level above it, as bait.
            outside.createDirectory();
            outside.getChildFile ("Bait.zel").replaceWithText (FactoryPresets::factoryPresetXml ("Whisper Smasher.zel"));
            // create() makes any missing parent folders before the text is written.
            library.appData().getChildFile ("Zelmor-TRIMBEL/TRIMBEL/Bait.zel").create();
            library.appData().getChildFile ("Zelmor-TRIMBEL/TRIMBEL/Bait.zel").replaceWithText (FactoryPresets::factoryPresetXml ("Whisper Smasher.zel"));
        }

        // Lies under the test's base folder but outside the library.
        juce::File outside { library.base.getChildFile ("outside") };
    };

    // Keys and names as a hostile host project could store them in a slot.
    const char* const hostileKeys[] {
        "..",
        "../Bait",
        "../Bait.zel",
        "User/../../Bait",
        "User/../../../../outside/Bait",
        "Factory/../../Bait",
        "..\\Bait",
        "User\\..\\..\\Bait",
        "/etc/passwd",
        "/tmp/Bait",
        "~/Bait",
        "~root/Bait",
        "User//Bait",
        "User/./Default",
        "./Factory/Default",
        "User/...",
        "User/.. /Bait",
        ". ./Bait",
        "User/",
    };
} // namespace

TEST_F (PresetContainment, HostileKeysResolveToNoFileAndLoadNothing)
{
    auto manager = makeManager();

    // The bait is a valid preset, so only containment can keep it from loading.
    for (const auto* key : hostileKeys)
    {
        const auto file = manager->resolvePresetFile (key);
        // An empty juce::File is the expected "no file" result; when it is not, the resolved path
        // is printed.
        EXPECT_EQ (file, juce::File()) << key << " -> " << file.getFullPathName();
        manager->loadPresetFile (file);
    }

    // Files outside the library must be refused even when passed directly rather than by key.
    manager->loadPresetFile (outside.getChildFile ("Bait.zel"));
    manager->loadPresetFile (library.appData().getChildFile ("Zelmor-TRIMBEL/TRIMBEL/Bait.zel"));

    EXPECT_TRUE (loadedKeys.isEmpty());
    // inputGain still at 0 shows that no preset reached the parameters.
    EXPECT_FLOAT_EQ (host.apvts.getRawParameterValue ("inputGain")->load(), 0.0f);
}

TEST_F (PresetContainment, HostileNamesWriteNothingAnywhere)
{
    auto manager = makeManager();
    // Covers every file under the base folder, so writes anywhere in it are caught, not only
    // writes in the library.
    const auto before = snapshot (library.base);

    for (const auto* name : hostileKeys)
    {
        EXPECT_EQ (manager->userPresetFile (name), juce::File()) << name;

        const auto result = manager->saveUserPreset (name);
        EXPECT_EQ (result.code, PresetSaveResult::invalidName) << name;
        // Each refusal must carry a message for the user.
        EXPECT_FALSE (result.message.isEmpty()) << name;
    }

    // Files handed in directly must lie inside the library too.
    EXPECT_EQ (manager->savePresetFile (outside.getChildFile ("Bait.zel")).code, PresetSaveResult::invalidName);
    EXPECT_EQ (manager->savePresetFile (outside.getChildFile ("New.zel")).code, PresetSaveResult::invalidName);

    EXPECT_EQ (snapshot (library.base), before);
    EXPECT_FALSE (juce::File ("/Bait.zel").exists());
}

TEST_F (PresetContainment, FilesLargerThanAnyPresetAreRefusedUnread)
{
    auto manager = makeManager();
    const auto preset = FactoryPresets::factoryPresetXml ("Whisper Smasher.zel");
    // "<!--", bytes - 8 spaces, "-->" and a newline add up to exactly bytes bytes.
    const auto padding = [] (juce::int64 bytes)
    { return "<!--" + juce::String::repeatedString (" ", (int) bytes - 8) + "-->\n"; };

    const auto limit = PresetFileReader::maxPresetFileBytes;
    const auto size = (juce::int64) preset.getNumBytesAsUTF8();
    // The first file is padded to exactly maxPresetFileBytes and the second to one byte more, as
    // the assertion below confirms for the first.
    writeFile ("User/AtLimit.zel", preset + padding (limit - size));
    writeFile ("User/OverLimit.zel", preset + padding (limit - size + 1));
    ASSERT_EQ (library.presets().getChildFile ("User/AtLimit.zel").getSize(), limit);

    // The over-limit file is tried first, so loadedKeys holding only AtLimit afterwards shows it
    // was refused.
    manager->loadPresetFile (manager->resolvePresetFile ("User/OverLimit"));
    EXPECT_TRUE (loadedKeys.isEmpty());

    manager->loadPresetFile (manager->resolvePresetFile ("User/AtLimit"));
    EXPECT_EQ (loadedKeys, juce::StringArray { "User/AtLimit" });
}

TEST_F (PresetContainment, WithoutAnApplicationDataFolderThereIsNoLibrary)
{
    // The last argument is an empty juce::File, giving the manager no folder to build a library
    // in.
    auto manager = std::make_unique<PresetManager> (
        host.apvts, "Zelmor-TRIMBEL", "TRIMBEL", &restoreFlag, &ignoreFlag,
        [this] (const juce::String& key)
        { loadedKeys.add (key); },
        juce::File());

    EXPECT_EQ (manager->getPresetsRoot(), juce::File());
    EXPECT_FALSE (manager->loadDefaultPreset());
    EXPECT_TRUE (manager->listPresetKeys().isEmpty());
    EXPECT_EQ (manager->resolvePresetFile ("Factory/Default"), juce::File());
    EXPECT_EQ (manager->resolvePresetFile ("Default"), juce::File());
    EXPECT_EQ (manager->userPresetFile ("Kick"), juce::File());
    EXPECT_EQ (manager->saveUserPreset ("Kick").code, PresetSaveResult::folderError);
    EXPECT_FALSE (manager->writeFactoryPreset ("Default.zel", FactoryPresets::factoryPresetXml ("Default.zel"), true));
    EXPECT_TRUE (loadedKeys.isEmpty());
    // Nothing may appear at the filesystem root in place of the missing folder.
    EXPECT_FALSE (juce::File ("/Zelmor-TRIMBEL").exists());
    EXPECT_FALSE (juce::File ("/Presets").exists());
}

TEST (AppDataFolder, NoHomeFolderMeansNoApplicationDataFolder)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "Windows names the application-data folder from the user's profile, not HOME";
#else
    struct Case
    {
        const char* home;
        bool expectFolder;
    };

    const auto existing = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto missing = existing.getNonexistentChildFile ("no-such-home", {});
    const auto existingPath = existing.getFullPathName().toStdString();
    const auto missingPath = missing.getFullPathName().toStdString();

    // An empty HOME, the root and a path that does not exist must all yield no folder; only an
    // existing directory does, with .config under it.
    for (const auto& c : { Case { "", false }, Case { "/", false }, Case { missingPath.c_str(), false },
             Case { existingPath.c_str(), true } })
    {
        const ScopedEnvironmentVariable homeVariable ("HOME", c.home);
        const auto folder = getUserAppDataFolder();
        EXPECT_EQ (folder != juce::File(), c.expectFolder) << c.home;

        if (c.expectFolder)
        {
            EXPECT_EQ (folder, existing.getChildFile (".config"));
        }
    }

    // Looking up the folder must not create the missing home directory.
    EXPECT_FALSE (missing.exists());
#endif
}
