#include "engine/state/PresetManager.h"
#include "engine/state/PresetNames.h"
#include "engine/state/StateIds.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
    const juce::String invalid = "Preset name is invalid.";
    const juce::String reserved = "Preset name is reserved on Windows.";
    const juce::String unicode (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f"
                                                        "e \xf0\x9f\x8e\x9b"));

    juce::String repeated (const juce::String& text, int times)
    {
        return juce::String::repeatedString (text, times);
    }

    struct SanitiseCase
    {
        juce::String input, expected, error;
    };

    const SanitiseCase sanitiseCases[] {
        { "  My:Kick?.zel  ", "My Kick", {} },
        { "Kick.ZEL", "Kick", {} },
        // A name never keeps ".zel" at its end: "<name>.zel.zel" would list and load as another key.
        { "Kick.zel.zel", "Kick", {} },
        { "Vocal.zel.", "Vocal", {} },
        { "x.zel..", "x", {} },
        { "Snare.zel*", "Snare", {} },
        { "Hat.ZeL .zel. ", "Hat", {} },
        { "Kick.zelda", "Kick.zelda", {} },
        { "CON.zel.", {}, reserved },
        { repeated ("a", 60) + ".zel" + repeated ("b", 6), repeated ("a", 60), {} },
        // What remains after the cut is checked again as a whole.
        { "CON" + repeated (".", 61) + "x", {}, reserved },
        { "a\"b*c/d:e<f>g?h\\i|j", "a b c d e f g h i j", {} },
        { "Tab\there\nand\rcontrol\x01", "Tab here and control", {} },
        { "many     spaces", "many spaces", {} },
        { "Trailing dots...  ", "Trailing dots", {} },
        { "Ends with. . .", "Ends with", {} },
        { "...Hidden", "Hidden", {} }, // a leading dot would make a hidden, never listed file
        { "Kick.v2", "Kick.v2", {} },
        { unicode, unicode, {} },
        { "", {}, invalid },
        { "     ", {}, invalid },
        { "....", {}, invalid },
        { ". . .", {}, invalid },
        { ".zel", {}, invalid },
        { "???", {}, invalid },
        { "con", {}, reserved },
        { "Com3", {}, reserved },
        { "lpt1 x", {}, reserved },
        { "NUL.zel", {}, reserved },
        { "COM10", "COM10", {} },
        { "CONSOLE", "CONSOLE", {} },
        { "CON.backup", "CON.backup", {} },
        { "COM0", "COM0", {} },
        { "LPT-1", "LPT-1", {} },
        { repeated ("a", 70), repeated ("a", 64), {} },
        { repeated ("a", 61) + "b. " + repeated ("c", 6), repeated ("a", 61) + "b", {} },
        { repeated ("a", 63) + " " + repeated ("c", 6), repeated ("a", 63), {} },
    };
} // namespace

TEST (PresetNames, SanitiseCleansLongNamesInLinearTime)
{
    // A slot's key can come from a host project and be proposed as a name to save under; the
    // cleaning once took minutes for a long run of characters it replaces or drops. A key a slot
    // holds is no longer than the longest the library lists, and is cleaned at once; longer text
    // takes time in proportion to its length.
    constexpr double heldKeyAllowedCpuMs = 200.0;
    constexpr int shortLength = 1 << 18, longLength = 4 * shortLength;
    constexpr double linearRatio = 8.0, floorMs = 5.0; // the square of the length would give 16

    struct LongCase
    {
        const char* unit;
        juce::String expected, error;
    };

    const LongCase cases[] {
        { "a", repeated ("a", 64), {} },
        { ">", {}, invalid },
        { ".", {}, invalid },
        { ". ", {}, invalid },
        { " ", {}, invalid },
        { ".zel", {}, invalid },
        { ".zel. ", {}, invalid },
        { "<b?", repeated ("b ", 32).trimEnd(), {} }, // each forbidden character is a space
    };

    for (const auto& c : cases)
    {
        const auto text = [&c] (int length)
        { return repeated (c.unit, length / (int) std::strlen (c.unit)); };
        const auto clean = [] (const juce::String& input)
        {
            juce::String error;
            return std::make_pair (PresetManager::sanitisePresetName (input, error), error);
        };

        const auto heldKey = text (StateIds::longestKeyUnits);
        const auto start = threadCpuMilliseconds();
        const auto cleaned = clean (heldKey);
        EXPECT_LT (threadCpuMilliseconds() - start, heldKeyAllowedCpuMs) << c.unit;

        const auto longText = text (longLength);
        EXPECT_EQ (clean (longText), std::make_pair (c.expected, c.error)) << c.unit;
        EXPECT_EQ (cleaned.second, c.error) << c.unit;

        const auto shortText = text (shortLength);
        const auto shortMs = fastestThreadCpuMilliseconds ([&]
            { clean (shortText); });
        const auto longMs = fastestThreadCpuMilliseconds ([&]
            { clean (longText); });
        EXPECT_LT (longMs, linearRatio * std::max (shortMs, floorMs)) << c.unit << ": " << shortMs << " ms for a quarter";
    }
}

TEST (PresetNames, SanitiseCleansOrRefusesNames)
{
    for (const auto& c : sanitiseCases)
    {
        juce::String error = "left over";
        EXPECT_EQ (PresetManager::sanitisePresetName (c.input, error), c.expected) << c.input;
        EXPECT_EQ (error, c.error) << c.input;
    }
}

TEST (PresetNames, LongNamesAreCutToCharactersAndBytes)
{
    juce::String error;
    const juce::String knob (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\x9b"));

    // 70 four-byte characters: 64 characters would be 256 bytes, too long for the temporary file
    // name; the name keeps whole characters up to the byte limit.
    const auto emoji = PresetManager::sanitisePresetName (repeated (knob, 70), error);
    EXPECT_TRUE (error.isEmpty());
    EXPECT_EQ (emoji, repeated (knob, PresetNames::maxNameBytes / 4));

    // Three-byte characters fit 64 of them within the limit.
    const auto kana = PresetManager::sanitisePresetName (repeated (juce::String (juce::CharPointer_UTF8 ("\xe3\x81\x82")), 70), error);
    EXPECT_EQ (kana.length(), 64);

    // Cutting at the byte limit must not leave a trailing space or dot either.
    const auto padded = PresetManager::sanitisePresetName (repeated (knob, 49) + "xx. yyyy", error);
    EXPECT_EQ (padded, repeated (knob, 49) + "xx");
}

TEST (PresetNames, ReservedNamesFollowTheDeviceNameRules)
{
    struct Case
    {
        const char* upperCaseName;
        bool reserved;
    };

    const Case cases[] {
        { "CON", true },
        { "PRN", true },
        { "AUX", true },
        { "NUL", true },
        { "COM1", true },
        { "COM9", true },
        { "LPT5", true },
        { "COM 3", true },
        { "COM+2", true },
        { "LPT1 X", true },
        { "COM1.TXT", true },
        { "COM01", true },
        { "COM0", false },
        { "COM10", false },
        { "COM", false },
        { "LPTX", false },
        { "COM-1", false },
        { "COM99999999999999999999", false },
        { "CONX", false },
        { "CON.BACKUP", false },
        { "AUX1", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetManager::isReservedWindowsName (c.upperCaseName), c.reserved) << c.upperCaseName;
}

TEST (PresetNames, RelativePathsThatCouldLeaveTheirFolderAreRefused)
{
    struct Case
    {
        const char* path;
        bool contained;
    };

    const Case cases[] {
        { "Kick", true },
        { "User/Kick", true },
        { "User/Drums/Kick", true },
        { "User\\Kick", true },
        { "User/Kick.v2", true },
        { "User/~Kick", true },
        { "User/.Kick", true },
        { "", false },
        { "..", false },
        { ".", false },
        { "...", false },
        { ". .", false },
        { "../Kick", false },
        { "User/../../Kick", false },
        { "User/./Kick", false },
        { "User/..", false },
        { "User\\..\\..\\Kick", false },
        { "/etc/passwd", false },
        { "\\\\server\\share", false },
        { "~/Kick", false },
        { "~root/Kick", false },
        { "User//Kick", false },
        { "User/", false },
        { "User/.. /Kick", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetNames::isContainedRelativePath (c.path), c.contained) << c.path;
}

TEST (PresetNames, AFolderThatIgnoresLetterCaseHoldsANameAsItIsSpeltThere)
{
    const juce::StringArray folder { "Vocal.zel", "Lead.ZEL", "Kick.zel", "kick.zel" };

    const std::pair<const char*, const char*> cases[] {
        { "Vocal.zel", "Vocal.zel" },
        { "vocal.zel", "Vocal.zel" },
        { "lead.zel", "Lead.ZEL" },
        { "kick.zel", "kick.zel" }, // the exact spelling wins where both are held
        { "KICK.zel", "Kick.zel" },
        { "New.zel", "New.zel" },
    };

    for (const auto& [name, spelt] : cases)
        EXPECT_EQ (PresetNames::folderSpelling (name, folder), spelt) << name;
}
