#include "StateTestSupport.h"

#include "engine/state/FactoryPresets.h"
#include "engine/state/PresetListing.h"
#include "support/FreshAppDataFolder.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace StateTest;

namespace
{
    struct KeyCase
    {
        const char* label;
        const char* unit; // UTF-8
        bool forbiddenOnWindows;
    };

    void PrintTo (const KeyCase& c, std::ostream* os) { *os << c.label; }

    // Characters that the XML writer escapes, and the apostrophe, which it writes as it is. A key
    // is written longest with the double quote on Linux ("&quot;" for each byte) and with a
    // three-byte character on Windows ("&#19968;" for each UTF-16 unit).
    const KeyCase keyCases[] {
        { "ampersands", "&", false },
        { "double quotes", "\"", true },
        { "less-than signs", "<", true },
        { "greater-than signs", ">", true },
        { "apostrophes", "'", false },
        { "U+1F600, four UTF-8 bytes", "\xf0\x9f\x98\x80", false },
        { "U+4E00, three UTF-8 bytes in one UTF-16 unit", "\xe4\xb8\x80", false },
    };

    /** The longest name made of the unit and then the suffix that the file system takes in the
        folder: 255 bytes on Linux, 255 UTF-16 units on Windows. */
    juce::String longestName (const juce::File& folder, const juce::String& unit, const juce::String& suffix)
    {
        int fits = 0, tooLong = 256;

        while (tooLong - fits > 1)
        {
            const auto count = (fits + tooLong) / 2;
            const auto probe = folder.getChildFile (juce::String::repeatedString (unit, count) + suffix);

            if (probe.create().wasOk() && probe.deleteFile())
                fits = count;
            else
                tooLong = count;
        }

        return juce::String::repeatedString (unit, fits) + suffix;
    }

    /** The start of a key, enough to tell a default name from a long one in a failure. */
    juce::String head (const juce::String& key) { return key.substring (0, 24) + (key.length() > 24 ? "..." : ""); }

    class PresetKeyRoundTrip : public ::testing::TestWithParam<KeyCase>
    {
    };
} // namespace

TEST_P (PresetKeyRoundTrip, TheLongestListedKeyComesBackInBothSlotsWithEveryValue)
{
    const auto& c = GetParam();

#if JUCE_WINDOWS
    if (c.forbiddenOnWindows)
        GTEST_SKIP() << "Windows forbids " << c.label << " in names";
#endif

    FreshAppDataFolder appData;
    ASSERT_TRUE (appData.isReady());

    TrimbelAudioProcessor source;
    source.initialiseEmptySlots();
    auto& library = *source.presetManager;

    // The deepest folder the listing searches, every name as long as the file system allows.
    const auto unit = juce::String::fromUTF8 (c.unit);
    const auto folderName = longestName (library.getPresetsRoot(), unit, {});
    const auto fileName = longestName (library.getPresetsRoot(), unit, ".zel");
    ASSERT_TRUE (folderName.isNotEmpty() && fileName != ".zel");

    auto folder = library.getPresetsRoot();
    juce::String key;

    for (int level = 0; level < PresetListing::maxFolderDepth; ++level)
    {
        folder = folder.getChildFile (folderName);
        key += folderName + "/";
    }

    key += fileName.dropLastCharacters (4);

    const auto file = folder.getChildFile (fileName);

    if (folder.createDirectory().wasOk())
    {
        // Written in place: a temporary file beside a name this long would not fit.
        juce::FileOutputStream out (file);
        out << FactoryPresets::factoryPresetXml ("Whisper Smasher.zel");
    }

    const auto listed = library.listPresetKeys().contains (key);

#if JUCE_WINDOWS
    // Without long paths, Windows can neither hold nor list a tree this deep: no slot gets the key.
    if (!listed)
        GTEST_SKIP() << "this system's paths cannot reach the deepest folder with the longest names";
#endif

    ASSERT_TRUE (listed) << "folder made: " << folder.isDirectory() << ", file written: " << file.existsAsFile();

    // Both slots take the key; B then differs from A.
    library.loadPresetFile (library.resolvePresetFile (key));
    source.switchToStateB();
    library.loadPresetFile (library.resolvePresetFile (key));
    setValue (source, "inputGain", 4.5f);

    juce::String sourceA, sourceB;
    source.getSlotPresetNames (sourceA, sourceB);
    ASSERT_TRUE (sourceA == key && sourceB == key) << head (sourceA) << ", " << head (sourceB);

    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    TrimbelAudioProcessor restored;
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());

    juce::String restoredA, restoredB;
    restored.getSlotPresetNames (restoredA, restoredB);
    EXPECT_TRUE (restoredA == key && restoredB == key) << head (restoredA) << ", " << head (restoredB);
    EXPECT_EQ (valueOf (restored, "inputGain"), 4.5f);
    EXPECT_TRUE (snapshot (restored) == snapshot (source)) << "both slots' values, flags and baselines";

    // The preset file saved from that state, beside the listed one, loads back as well.
    const auto saved = folder.getChildFile ("Saved.zel");
    ASSERT_TRUE (library.savePresetFile (saved).wasOk());
    const auto savedKey = key.upToLastOccurrenceOf ("/", true, false) + "Saved";
    ASSERT_TRUE (restored.presetManager->listPresetKeys().contains (savedKey));

    setValue (restored, "inputGain", 0.0f);
    restored.presetManager->loadPresetFile (restored.presetManager->resolvePresetFile (savedKey));
    restored.getSlotPresetNames (restoredA, restoredB);
    EXPECT_TRUE (restoredB == savedKey) << head (restoredB);
    EXPECT_EQ (parameterValues (restored), parameterValues (source));
}

INSTANTIATE_TEST_SUITE_P (EscapedCharacters, PresetKeyRoundTrip, ::testing::ValuesIn (keyCases));
