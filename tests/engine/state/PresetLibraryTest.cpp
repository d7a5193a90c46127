/*
 * Tests the preset library against real files under the fixture's presets folder: installing the
 * factory files, listing keys, resolving keys to files, loading presets into the host's parameter
 * tree, and removing stale temporary files. Each test gets a manager from makeManager, writes
 * files with writeFile or juce::File calls, then checks listPresetKeys, resolvePresetFile and
 * loadPresetFile through the host's raw parameter values and the loadedKeys list. A key is the
 * path below the presets root with "/" separators and a lower-case ".zel" dropped; an upper-case
 * extension stays in the key. PresetManager::resetFactoryInstallForTesting stands for the start of
 * a new process, since a second manager in the same process does not reinstall.
 */
#include "PresetTestSupport.h"

#include "engine/state/FactoryPresets.h"

#include <cmath>

#if !JUCE_WINDOWS
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace PresetTestSupport;

namespace
{
    // The five files a fresh library installs under "Factory"; the first test requires exactly
    // these and nothing else.
    const char* const factoryFiles[] { "Default.zel", "Punchy Pancakes.zel", "Glue Factory.zel", "Drumzilla Hug.zel", "Whisper Smasher.zel" };

    class PresetLibrary : public LibraryTest
    {
    };
} // namespace

TEST_F (PresetLibrary, AFreshLibraryGetsItsFoldersAndTheFiveFactoryFilesByteForByte)
{
    auto manager = makeManager();

    EXPECT_EQ (manager->getPresetsRoot(), library.presets());
    EXPECT_TRUE (library.presets().getChildFile ("Factory").isDirectory());
    EXPECT_TRUE (library.presets().getChildFile ("User").isDirectory());

    // snapshot maps each file's path relative to the presets root to its bytes, so a size of five
    // also proves the new folders hold nothing beyond the factory files.
    const auto files = snapshot (library.presets());
    ASSERT_EQ (files.size(), 5u);

    for (const auto* name : factoryFiles)
    {
        const auto it = files.find (juce::String ("Factory/") + name);
        ASSERT_NE (it, files.end()) << name;
        const auto expected = FactoryPresets::factoryPresetXml (name);
        // Compares raw UTF-8 bytes, so a changed line ending or an added byte order mark would
        // fail.
        EXPECT_EQ (it->second, juce::MemoryBlock (expected.toRawUTF8(), expected.getNumBytesAsUTF8())) << name;
    }
}

TEST_F (PresetLibrary, DefaultLoadsWithTheFlagsRaisedAndReportsItsKey)
{
    auto manager = makeManager();

    // Move every value away from the preset's, so that the load has something to do.
    for (auto* parameter : host.getParameters())
        parameter->setValueNotifyingHost (0.7f);

    // Records, on each parameter change, whether both flags were up; together with the checks that
    // the flags are down afterwards, this proves the load raises them only around its changes.
    struct FlagWatcher : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override
        {
            ++changes;
            // allRaised stays true only if every call saw both flags set.
            allRaised = allRaised && restore->load() && ignore->load();
        }

        std::atomic<bool>* restore;
        std::atomic<bool>* ignore;
        int changes = 0;
        bool allRaised = true;
    } watcher;
    watcher.restore = &restoreFlag;
    watcher.ignore = &ignoreFlag;

    // Every value was moved to 0.7 above, so each of these three parameters changes exactly once
    // during the load, giving changes == 3.
    for (auto* id : { "divuPedalSensitivity", "hpfHz", "globalMix" })
        host.apvts.addParameterListener (id, &watcher);

    EXPECT_TRUE (manager->loadDefaultPreset());

    for (auto* id : { "divuPedalSensitivity", "hpfHz", "globalMix" })
        host.apvts.removeParameterListener (id, &watcher);

    EXPECT_EQ (loadedKeys, juce::StringArray { "Factory/Default" });
    EXPECT_EQ (watcher.changes, 3);
    EXPECT_TRUE (watcher.allRaised);
    EXPECT_FALSE (restoreFlag.load());
    EXPECT_FALSE (ignoreFlag.load());

    // The file stores 10 Hz and 20000 Hz, which share their normalised values with OFF.
    auto& apvts = host.apvts;
    // The raw values read back are the OFF sentinels 0 and 20001, not the stored 10 and 20000.
    EXPECT_EQ (apvts.getRawParameterValue ("hpfHz")->load(), 0.0f);
    EXPECT_EQ (apvts.getRawParameterValue ("lpfHz")->load(), 20001.0f);
    EXPECT_FLOAT_EQ (apvts.getRawParameterValue ("divuPedalSensitivity")->load(), 5.0f);
    EXPECT_FLOAT_EQ (apvts.getRawParameterValue ("divuPedalDivu")->load(), 50.0f);
    EXPECT_FLOAT_EQ (apvts.getRawParameterValue ("globalMix")->load(), 100.0f);
    EXPECT_FLOAT_EQ (apvts.getRawParameterValue ("inputGain")->load(), 0.0f);
    // The 0.7 set above reads as on for the switch, and the file's stored 0.0 is not applied.
    EXPECT_EQ (apvts.getRawParameterValue ("bypassOn")->load(), 1.0f) << "a preset never moves bypass";
    EXPECT_EQ (apvts.getRawParameterValue ("limiterButton")->load(), 0.0f);

    // The whole tree was replaced: the factory file carries no encoding marker.
    EXPECT_FALSE (apvts.state.hasProperty ("filterOffSentinelsVersion"));
}

TEST_F (PresetLibrary, ANewProcessRewritesAnEditedDefaultButKeepsOtherEditedFactoryPresets)
{
    // The first manager of this process installs the factory files, which are then edited.
    makeManager();
    const auto factory = library.presets().getChildFile ("Factory");
    const auto defaultFile = factory.getChildFile ("Default.zel");
    const auto punchy = factory.getChildFile ("Punchy Pancakes.zel");
    ASSERT_TRUE (defaultFile.replaceWithText ("edited default"));
    ASSERT_TRUE (punchy.replaceWithText ("edited punchy"));

    // A second instance in the same process leaves both alone.
    makeManager();
    EXPECT_EQ (readText (defaultFile), "edited default");
    EXPECT_EQ (readText (punchy), "edited punchy");

    // The first instance of the next process restores "Default" only.
    PresetManager::resetFactoryInstallForTesting();
    // After the reset, the new first instance rewrites the edited Default from the factory text
    // while the edited Punchy Pancakes survives.
    makeManager();
    EXPECT_EQ (readText (defaultFile), FactoryPresets::factoryPresetXml ("Default.zel"));
    EXPECT_EQ (readText (punchy), "edited punchy");

    // Missing factory presets come back too.
    ASSERT_TRUE (punchy.deleteFile());
    PresetManager::resetFactoryInstallForTesting();
    makeManager();
    // A deleted factory file counts as missing and is written again on the next process start.
    EXPECT_EQ (readText (punchy), FactoryPresets::factoryPresetXml ("Punchy Pancakes.zel"));
}

TEST_F (PresetLibrary, ALaterInstanceRewritesAMissingDefaultFromItsLiveState)
{
    makeManager();
    const auto defaultFile = library.presets().getChildFile ("Factory/Default.zel");
    ASSERT_TRUE (defaultFile.deleteFile());

    // Changed before the second manager, whose rewrite of the missing Default takes 0.25 from this
    // live state.
    setNormalised (host.apvts, "divuPedalDivu", 0.25f);
    auto manager = makeManager();

    ASSERT_TRUE (defaultFile.existsAsFile());
    // The rewritten file starts with the XML header, a CRLF blank line and the TRIMBELParamsV1
    // root, the same form the loader accepts.
    EXPECT_TRUE (readText (defaultFile).startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TRIMBELParamsV1"));

    setNormalised (host.apvts, "divuPedalDivu", 0.9f);
    EXPECT_TRUE (manager->loadDefaultPreset());
    // Loading Default brings back 0.25 rather than 0.9, showing the file holds the live state from
    // the manager's construction.
    EXPECT_FLOAT_EQ (normalised (host.apvts, "divuPedalDivu"), 0.25f);
}

TEST_F (PresetLibrary, KeysAreListedInCaseInsensitiveOrderWithoutHiddenOrForeignFiles)
{
    auto manager = makeManager();
    writeFile ("User/B.zel", "x");
    // On case-sensitive systems "user" is its own folder, so the key keeps that spelling.
    writeFile ("user/a.zel", "x");
    writeFile ("User/Drums/Kick.zel", "x");
    writeFile ("User/Upper.ZEL", "x");
    // A name starting with a tilde is listed as it stands.
    writeFile ("User/~Tilde.zel", "x");
    writeFile (juce::CharPointer_UTF8 ("User/\xc3\x9c"
                                       "ber.zel"),
        "x");
    writeFile ("Loose.zel", "x");
    // Neither a file of another extension, a hidden temporary file, a file inside a hidden folder
    // nor a folder ending in ".zel" appears in the expected keys.
    writeFile ("User/notes.txt", "x");
    writeFile ("User/.Kick_temp1a2b3c4d.zel", "x");
    writeFile (".git/objects.zel", "x");
    library.presets().getChildFile ("User/Folder.zel").createDirectory();

    // Windows' file names ignore case, so there "user/a.zel" lands in the existing "User" folder.
#if JUCE_WINDOWS
    const auto* lowerCaseUserKey = "User/a";
#else
    const auto* lowerCaseUserKey = "user/a";
#endif
    const juce::StringArray expected { "Factory/Default", "Factory/Drumzilla Hug", "Factory/Glue Factory",
        "Factory/Punchy Pancakes", "Factory/Whisper Smasher", "Loose", lowerCaseUserKey, "User/B", "User/Drums/Kick",
        "User/Upper.ZEL", "User/~Tilde", juce::String::fromUTF8 ("User/\xc3\x9c"
                                                                 "ber") };
    // Ordering ignores case, so "Loose" sorts before "user/a" and "User/B" regardless of capitals.
    EXPECT_EQ (manager->listPresetKeys(), expected);
}

TEST_F (PresetLibrary, ListingSurvivesSymbolicLinkCycles)
{
    auto manager = makeManager();
    writeFile ("User/Drums/Kick.zel", "x");
    const auto user = library.presets().getChildFile ("User");
#if JUCE_WINDOWS
    // Each link makes a cycle: "loop" points from Drums back to User, "self" at itself, and "up"
    // at the presets root.
    if (!user.createSymbolicLink (user.getChildFile ("Drums/loop"), false))
        GTEST_SKIP() << "this Windows user may not create symbolic links (it takes a privilege or developer mode; Wine 8 cannot)";
#else
    ASSERT_TRUE (user.createSymbolicLink (user.getChildFile ("Drums/loop"), false));
#endif
    ASSERT_TRUE (juce::File::createSymbolicLink (user.getChildFile ("self"), "self", false));
    ASSERT_TRUE (library.presets().createSymbolicLink (user.getChildFile ("up"), false));

    const auto keys = manager->listPresetKeys();
    // Five factory keys plus Kick make six, so each file is listed once however many cycles reach
    // it.
    EXPECT_EQ (keys.size(), 6);
    EXPECT_TRUE (keys.contains ("User/Drums/Kick"));
}

TEST_F (PresetLibrary, KeysResolveUserBeforeFactoryAndMissingFilesStillHaveAPath)
{
    auto manager = makeManager();
    writeFile ("User/Drums/Kick.zel", "x");
    writeFile ("User/Upper.ZEL", "x");
    writeFile ("Loose.zel", "x");

    struct Case
    {
        const char* key;
        const char* expected; // relative to "Presets"
    };

    // Before a user Default exists: a bare name falls back to Factory, surrounding blanks and a
    // ".zel" are trimmed, a backslash counts as a separator, and an unknown key still gets a path
    // under User.
    const Case beforeUserDefault[] {
        { "Default", "Factory/Default.zel" },
        { "  Default.zel ", "Factory/Default.zel" },
        { "Factory/Default", "Factory/Default.zel" },
        { "Factory\\Default", "Factory/Default.zel" },
        { "User/Default.zel", "User/Default.zel" },
        { "Missing", "User/Missing.zel" },
        { "User/Drums/Kick", "User/Drums/Kick.zel" },
        { "User/Upper.ZEL", "User/Upper.ZEL" },
        { "Loose", "Loose.zel" },
    };

    for (const auto& c : beforeUserDefault)
        EXPECT_EQ (manager->resolvePresetFile (c.key), library.presets().getChildFile (c.expected)) << c.key;

    writeFile ("User/Default.zel", "x");
    // Once User/Default.zel exists the bare name prefers it, while the explicit "Factory/" prefix
    // still reaches the factory file.
    EXPECT_EQ (manager->resolvePresetFile ("Default"), library.presets().getChildFile ("User/Default.zel"));
    EXPECT_EQ (manager->resolvePresetFile ("Factory/Default"), library.presets().getChildFile ("Factory/Default.zel"));

    // Every listed key resolves to the file it was listed for.
    for (const auto& key : manager->listPresetKeys())
        EXPECT_TRUE (manager->resolvePresetFile (key).existsAsFile()) << key;
}

TEST_F (PresetLibrary, LoadReportsTheKeyBelowTheRootAndIgnoresFilesOfAnotherKind)
{
    auto manager = makeManager();
    const auto valid = FactoryPresets::factoryPresetXml ("Whisper Smasher.zel");
    writeFile ("User/Drums/Kick.zel", valid);
    // Each of these is refused in turn: a different root tag, the root tag in other letter case,
    // truncated XML, an empty file, and "User/Nothing", which has no file.
    writeFile ("User/State.zel", valid.replace ("TRIMBELParamsV1", "TRIMBELStateV1"));
    writeFile ("User/Lower.zel", valid.replace ("TRIMBELParamsV1", "trimbelparamsv1"));
    writeFile ("User/Broken.zel", valid.dropLastCharacters (20));
    writeFile ("User/Empty.zel", {});
    writeFile ("User/Upper.ZEL", valid);

    for (auto* key : { "User/State", "User/Lower", "User/Broken", "User/Empty", "User/Nothing" })
        manager->loadPresetFile (manager->resolvePresetFile (key));

    // No refused file reported a key or changed inputGain from its default 0.
    EXPECT_TRUE (loadedKeys.isEmpty());
    EXPECT_FLOAT_EQ (host.apvts.getRawParameterValue ("inputGain")->load(), 0.0f);

    manager->loadPresetFile (manager->resolvePresetFile ("User/Drums/Kick"));
    manager->loadPresetFile (manager->resolvePresetFile ("User/Upper.ZEL"));
    EXPECT_EQ (loadedKeys, (juce::StringArray { "User/Drums/Kick", "User/Upper.ZEL" }));
    // 6.0 is the inputGain that Whisper Smasher stores, set by the last load.
    EXPECT_FLOAT_EQ (host.apvts.getRawParameterValue ("inputGain")->load(), 6.0f);
    EXPECT_FLOAT_EQ (host.apvts.getRawParameterValue ("msDelayForPhase")->load(), 0.25f);
}

TEST_F (PresetLibrary, APresetNeverMovesTheBypassSwitch)
{
    auto manager = makeManager();
    // Bypassed stores the switch on; Without removes the bypassOn entry entirely.
    writeFile ("User/Bypassed.zel", FactoryPresets::factoryPresetXml ("Default.zel").replace ("\"bypassOn\" value=\"0.0\"", "\"bypassOn\" value=\"1.0\""));
    writeFile ("User/Without.zel", FactoryPresets::factoryPresetXml ("Default.zel").replace ("<PARAM id=\"bypassOn\" value=\"0.0\"/>", ""));

    // Each live value is set opposite to the file's stored value, or with no stored value at all,
    // so any move would show.
    for (const auto& [live, key] : { std::pair (0.0f, "User/Bypassed"), std::pair (1.0f, "Factory/Default"), std::pair (1.0f, "User/Without") })
    {
        setNormalised (host.apvts, "bypassOn", live);
        ASSERT_TRUE (manager->loadPresetFile (manager->resolvePresetFile (key))) << key;
        EXPECT_EQ (host.apvts.getRawParameterValue ("bypassOn")->load(), live) << key;
    }
}

TEST_F (PresetLibrary, ValuesThatAreNoNumberGiveTheDefaultInsteadOfReachingTheHost)
{
    auto manager = makeManager();
    // One value becomes NaN and another negative infinity in an otherwise valid preset.
    writeFile ("User/Odd.zel", FactoryPresets::factoryPresetXml ("Whisper Smasher.zel")
                                   .replace ("\"inputGain\" value=\"6.0\"", "\"inputGain\" value=\"nan\"")
                                   .replace ("\"globalMix\" value=\"85.0\"", "\"globalMix\" value=\"-inf\""));

    setNormalised (host.apvts, "inputGain", 0.9f);
    manager->loadPresetFile (manager->resolvePresetFile ("User/Odd"));

    EXPECT_EQ (loadedKeys, juce::StringArray { "User/Odd" });
    // Both odd values fall back to their defaults, 0 and 100, while the other values still load
    // from the file, as divuPedalDivu 82 shows.
    EXPECT_FLOAT_EQ (host.apvts.getRawParameterValue ("inputGain")->load(), 0.0f);
    EXPECT_FLOAT_EQ (host.apvts.getRawParameterValue ("globalMix")->load(), 100.0f);
    EXPECT_FLOAT_EQ (host.apvts.getRawParameterValue ("divuPedalDivu")->load(), 82.0f);

    for (auto* parameter : host.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
}

TEST_F (PresetLibrary, Utf16FilesWithAByteOrderMarkLoad)
{
    auto manager = makeManager();
    const auto file = library.presets().getChildFile ("User/Wide.zel");
    // The two true arguments write UTF-16 text with its byte order mark, using "\n" line endings.
    ASSERT_TRUE (file.replaceWithText (FactoryPresets::factoryPresetXml ("Whisper Smasher.zel"), true, true, "\n"));

    manager->loadPresetFile (file);
    EXPECT_EQ (loadedKeys, juce::StringArray { "User/Wide" });
    EXPECT_FLOAT_EQ (host.apvts.getRawParameterValue ("globalMix")->load(), 85.0f);
}

TEST_F (PresetLibrary, AScanRemovesOnlyStaleTemporaryFilesOfOurs)
{
    auto manager = makeManager();
    const auto user = library.presets().getChildFile ("User");
    // Files set two hours back count as stale; one left with the current time must survive as a
    // save in progress.
    const auto old = juce::Time::getCurrentTime() - juce::RelativeTime::hours (2);

    // The names our writer really gives its temporary files must be the ones the scan knows.
    const juce::TemporaryFile real (user.getChildFile ("Kick.zel"), juce::TemporaryFile::useHiddenFile);
    // Ties the scan's name rule to the names juce::TemporaryFile really creates for a hidden
    // temporary file beside Kick.zel.
    ASSERT_TRUE (PresetFileWriter::isTemporaryFileName (real.getFile().getFileName())) << real.getFile().getFileName();

    struct FileCase
    {
        const char* path;
        bool stale;
        bool removed;
    };

    // A file is removed only when it is stale, named like the writer's hidden temporary files and
    // inside a folder the scan searches; a wrong suffix, non-hex digits, a missing leading dot or
    // a hidden parent folder each keep it.
    const FileCase cases[] {
        { "User/.Kick_temp1a2b3c4d.zel", true, true },
        { "User/.My_temp_tempf00d_2.zel", true, true },
        { "User/Drums/.Snare_temp9.zel", true, true },
        { "Factory/.Default_tempdeadbeef.zel", true, true },
        { "User/.Hat_temp5e6f7a8b.zel", false, false }, // a save may still be writing it
        { "User/.someone.zel", true, false },
        { "User/.Kick_tempXYZ.zel", true, false },
        { "User/.Kick_temp1a2b.txt", true, false },
        { "User/Kick_temp1a2b.zel", true, false }, // a preset that happens to be named so
        { "User/.hidden/.Kick_temp1a2b.zel", true, false }, // hidden folders are not searched
    };

    for (const auto& c : cases)
    {
        writeFile (c.path, "x");

        if (c.stale)
        {
            ASSERT_TRUE (library.presets().getChildFile (c.path).setLastModificationTime (old)) << c.path;
        }
    }

    // Listing runs the cleanup; its keys are not needed here.
    manager->listPresetKeys();

    for (const auto& c : cases)
        EXPECT_EQ (library.presets().getChildFile (c.path).existsAsFile(), !c.removed) << c.path;
}

TEST_F (PresetLibrary, EveryListedKeyLoadsTheFileItWasListedFor)
{
    auto manager = makeManager();
    const auto valid = FactoryPresets::factoryPresetXml ("Whisper Smasher.zel");
    const auto user = library.presets().getChildFile ("User");

#if JUCE_WINDOWS
    // Windows allows neither backslashes (its separator) nor control characters in a name.
    const auto names = { "Kick.zel", " leading blank.zel", "trailing blank .zel", "Upper.ZEL", "a.zel.ZEL" };
#else
    // Outside Windows, names may hold a backslash, a tab, other control characters and a newline.
    const auto names = { "Kick.zel", "back\\slash.zel", "tab\tinside.zel", "bell\x07.zel", "trailing\n.zel",
        " leading blank.zel", "trailing blank .zel", "Upper.ZEL", "a.zel.ZEL" };
#endif

    for (const auto* name : names)
        ASSERT_TRUE (user.getChildFile (name).replaceWithText (valid)) << name;

#if !JUCE_WINDOWS
    // A name that is not UTF-8 at all: only the raw bytes can create it.
    const auto raw = user.getFullPathName().toStdString() + "/bad\xff\xfe name.zel";
    // Created with the raw bytes through POSIX calls, since a juce::String path cannot carry them.
    const auto fd = ::open (raw.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE (fd, 0);
    const auto text = valid.toStdString();
    ASSERT_EQ (::write (fd, text.data(), text.size()), (ssize_t) text.size());
    ::close (fd);
#endif

    const auto keys = manager->listPresetKeys();

#if JUCE_WINDOWS
    const auto expectedKeys = { "User/Kick", "User/Upper.ZEL", "Factory/Default" };
#else
    // Only these keys must appear; other names may be left out, but whatever is listed is checked
    // below.
    const auto expectedKeys = { "User/Kick", "User/Upper.ZEL", "User/tab\tinside", "Factory/Default" };
#endif

    for (const auto* expected : expectedKeys)
        EXPECT_TRUE (keys.contains (expected)) << expected;

    // Each listed key must resolve to an existing file whose load reports the same key, so a name
    // listed under a key that reaches another file fails here.
    for (const auto& key : keys)
    {
        const auto file = manager->resolvePresetFile (key);
        EXPECT_TRUE (file.existsAsFile()) << key;

        loadedKeys.clear();
        manager->loadPresetFile (file);
        EXPECT_EQ (loadedKeys, juce::StringArray (key)) << key;
    }
}
