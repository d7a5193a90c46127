// The browser's preset list, its popup rows and preset stepping, built from plain key lists.

#include "editor/PresetDisplayName.h"
#include "editor/PresetList.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace
{
    // Adds the keys in the given order without sorting or trimming, so each test decides exactly
    // what reaches buildPresetList.
    juce::StringArray keysOf (std::initializer_list<const char*> keys)
    {
        juce::StringArray array;

        for (auto* k : keys)
            array.add (k);

        return array;
    }

    // Reduces a preset list to its keys so a whole order can be compared in one EXPECT_EQ.
    std::vector<std::string> listedKeys (const std::vector<PresetInfo>& list)
    {
        std::vector<std::string> out;

        for (const auto& p : list)
            out.push_back (p.key.toStdString());

        return out;
    }

    /** Rows as short text: "F:KEY|LABEL", "P:key|label" with "*" when current, "-", "save", "delete". */
    std::vector<std::string> describe (const std::vector<PresetEntry>& rows)
    {
        std::vector<std::string> out;

        for (const auto& r : rows)
        {
            // A current preset gets "*" before the factory mark, so a current factory row reads
            // "Label*(f)". An unknown kind prints "?" so it shows up as a mismatch.
            switch (r.kind)
            {
                case PresetEntry::folder:
                    out.push_back ("F:" + r.key.toStdString() + "|" + r.label.toStdString());
                    break;
                case PresetEntry::preset:
                    out.push_back ("P:" + r.key.toStdString() + "|" + r.label.toStdString() + (r.isCurrent ? "*" : "")
                                   + (r.isFactory ? "(f)" : ""));
                    break;
                case PresetEntry::separator:
                    out.push_back ("-");
                    break;
                case PresetEntry::saveAction:
                    out.push_back ("save");
                    break;
                case PresetEntry::deleteAction:
                    out.push_back ("delete");
                    break;
                default:
                    out.push_back ("?");
                    break;
            }
        }

        return out;
    }

    // Runs the whole chain: keys to list, list to folder groups, groups to popup rows marked for
    // current. In the tests that use the empty default, no row is ticked.
    std::vector<std::string> rowsFor (const juce::StringArray& keys, const juce::String& current = {})
    {
        return describe (PresetList::buildPresetRows (PresetList::buildPresetGroups (PresetList::buildPresetList (keys)), current));
    }

    // Five factory keys, already in sorted order and including Default.
    const auto factoryKeys = keysOf ({ "Factory/Default", "Factory/Drumzilla Hug", "Factory/Glue Factory",
        "Factory/Punchy Pancakes", "Factory/Whisper Smasher" });
} // namespace

// Blank and whitespace-only keys are dropped and the rest are trimmed, so " User/Preset 2 " is
// listed as "User/Preset 2". Names sort naturally and without regard to case, giving apple, then
// Preset 2, then Preset 10.
TEST (PresetListOrder, FactoryPresetsThenUserFolderInNaturalOrder)
{
    auto keys = factoryKeys;
    keys.addArray (keysOf ({ "User/Preset 10", " User/Preset 2 ", "User/apple", "", "   " }));
    keys.sort (true);

    const auto list = PresetList::buildPresetList (keys);
    EXPECT_EQ (listedKeys (list), (std::vector<std::string> { "Factory/Default", "Factory/Drumzilla Hug", "Factory/Glue Factory",
                                      "Factory/Punchy Pancakes", "Factory/Whisper Smasher", "User/apple", "User/Preset 2", "User/Preset 10" }));

    // The name is the part after the folder, and isFactory follows the Factory folder.
    EXPECT_EQ (list[1].name, "Drumzilla Hug");
    EXPECT_TRUE (list[1].isFactory);
    EXPECT_FALSE (list[6].isFactory);
    EXPECT_EQ (list[6].name, "Preset 2");
}

// With no Factory/Default key, the list still gains it as its fourth entry, at the end. The rows
// then put it first in the Factory folder, ahead of Apple and Glue Factory. Every row set ends
// with separator, save and delete.
TEST (PresetListOrder, AMissingFactoryDefaultIsAppendedLastButShownFirstInItsFolder)
{
    const auto keys = keysOf ({ "Factory/Glue Factory", "Factory/Apple", "User/Mine" });
    const auto list = PresetList::buildPresetList (keys);

    ASSERT_EQ (list.size(), 4u);
    EXPECT_EQ (list.back().key, "Factory/Default");
    EXPECT_EQ (list.back().name, "Default");
    EXPECT_TRUE (list.back().isFactory);

    EXPECT_EQ (rowsFor (keys), (std::vector<std::string> { "F:Factory|FACTORY", "P:Factory/Default|Default(f)", "P:Factory/Apple|Apple(f)",
                                   "P:Factory/Glue Factory|Glue Factory(f)", "F:User|USER", "P:User/Mine|Mine", "-", "save", "delete" }));

    // A listed default in any letter case is enough.
    EXPECT_EQ (PresetList::buildPresetList (keysOf ({ "factory/DEFAULT" })).size(), 1u);
}

// Only the Factory folder pulls Default to the front. Under User it sorts by name between Abc and
// Preset 2.
TEST (PresetListOrder, DefaultLeadsOnlyTheFactoryFolder)
{
    const auto rows = rowsFor (keysOf ({ "Factory/Default", "Factory/Abc", "User/Default", "User/Abc", "User/Preset 10", "User/Preset 2" }));
    EXPECT_EQ (rows, (std::vector<std::string> { "F:Factory|FACTORY", "P:Factory/Default|Default(f)", "P:Factory/Abc|Abc(f)",
                         "F:User|USER", "P:User/Abc|Abc", "P:User/Default|Default", "P:User/Preset 2|Preset 2", "P:User/Preset 10|Preset 10",
                         "-", "save", "delete" }));
}

// Folders sort naturally and ignore case: alpha, Bank 9, Bank 10, User, Zeta. Factory is then
// moved ahead of them all, and each folder's label is its name in upper case.
TEST (PresetListOrder, FoldersSortNaturallyWithFactoryMovedToTheFront)
{
    const auto rows = rowsFor (keysOf ({ "Zeta/A", "User/B", "alpha/C", "Factory/Default", "Bank 10/D", "Bank 9/E" }));
    EXPECT_EQ (rows, (std::vector<std::string> { "F:Factory|FACTORY", "P:Factory/Default|Default(f)", "F:alpha|ALPHA", "P:alpha/C|C",
                         "F:Bank 9|BANK 9", "P:Bank 9/E|E", "F:Bank 10|BANK 10", "P:Bank 10/D|D", "F:User|USER", "P:User/B|B",
                         "F:Zeta|ZETA", "P:Zeta/A|A", "-", "save", "delete" }));
}

// Rows here are: folder, preset, Bank folder, Bank/X, the other factory folder, its preset, then
// separator, save and delete, which makes nine.
TEST (PresetListOrder, FolderNamesDifferingInCaseMakeTwoFoldersOnlyOneMovesToTheFront)
{
    const auto rows = rowsFor (keysOf ({ "Factory/Default", "factory/Extra", "Bank/X" }));
    ASSERT_EQ (rows.size(), 9u);
    // Both read FACTORY; the first of them in sorted order leads, the other keeps its sorted place.
    EXPECT_EQ (rows[0].substr (rows[0].find ('|')), "|FACTORY");
    EXPECT_EQ (rows[2], "F:Bank|BANK");
    EXPECT_EQ (rows[4].substr (rows[4].find ('|')), "|FACTORY");
    EXPECT_NE (rows[0], rows[4]);
}

// Keys without a folder part are collected in a "User Presets" folder and keep the whole key as
// their label. That covers a plain name, a leading slash and a trailing slash, and they sort
// naturally, so Another 9 comes before Another 10.
TEST (PresetListOrder, KeysWithoutAFolderGoToTheUserPresetsSection)
{
    const auto rows = rowsFor (keysOf ({ "Factory/Default", "loose", "/lead", "trail/", "Another 10", "Another 9" }));
    EXPECT_EQ (rows, (std::vector<std::string> { "F:Factory|FACTORY", "P:Factory/Default|Default(f)", "F:User Presets|USER PRESETS",
                         "P:/lead|/lead", "P:Another 9|Another 9", "P:Another 10|Another 10", "P:loose|loose", "P:trail/|trail/", "-", "save",
                         "delete" }));
}

TEST (PresetListOrder, NestedKeysShowTheirNamePartInTheTopFolder)
{
    // Rows are Factory folder, Default, User folder, then the nested preset at index 3, labelled
    // by its last path part.
    const auto rows = rowsFor (keysOf ({ "Factory/Default", "User/Drums/Kick" }), "User/Drums/Kick");
    EXPECT_EQ (rows[3], "P:User/Drums/Kick|Kick*");
    EXPECT_EQ (presetDisplayName ("User/Drums/Kick", false), " Kick ");
}

TEST (PresetListOrder, OnlyTheActiveSlotsPresetIsCurrentIgnoringCase)
{
    // The current key is matched after trimming and without regard to case.
    const auto rows = rowsFor (factoryKeys, "  factory/glue FACTORY ");
    int current = 0;

    for (const auto& r : rows)
        current += r.back() == '*' || r.find ("*(f)") != std::string::npos ? 1 : 0;

    EXPECT_EQ (current, 1);
    EXPECT_EQ (rows[3], "P:Factory/Glue Factory|Glue Factory*(f)");
}

// Even with no groups, Factory/Default is shown under User Presets, marked as factory and ticked
// when it is current.
TEST (PresetListOrder, AnEmptyListShowsDefaultUnderUserPresets)
{
    const auto groups = PresetList::buildPresetGroups ({});
    EXPECT_EQ (describe (PresetList::buildPresetRows (groups, "Factory/Default")),
        (std::vector<std::string> { "F:User Presets|USER PRESETS", "P:Factory/Default|Default*(f)", "-", "save", "delete" }));
}

// Eleven rows: Factory folder, Default, A, User folder, B, C, User Presets folder, loose,
// separator, save, delete.
TEST (PresetListOrder, ClosedFoldersHideOnlyTheirOwnPresetsFromTheCount)
{
    const auto rows = PresetList::buildPresetRows (
        PresetList::buildPresetGroups (PresetList::buildPresetList (keysOf ({ "Factory/Default", "Factory/A", "User/B", "User/C", "loose" }))), {});
    ASSERT_EQ (rows.size(), 11u);

    EXPECT_EQ (PresetList::countVisiblePresetRows (rows, {}), 11);
    // Closing Factory hides Default and A but not the folder row, giving 11 - 2 = 9. Marking User
    // open changes nothing. Closing all three hides 2 + 2 + 1, leaving 6.
    EXPECT_EQ (PresetList::countVisiblePresetRows (rows, { { "Factory", false } }), 9);
    EXPECT_EQ (PresetList::countVisiblePresetRows (rows, { { "Factory", false }, { "User", true } }), 9);
    EXPECT_EQ (PresetList::countVisiblePresetRows (rows, { { "Factory", false }, { "User", false }, { "User Presets", false } }), 6);
    // The folder map is case-sensitive, like the folders.
    EXPECT_EQ (PresetList::countVisiblePresetRows (rows, { { "factory", false } }), 11);
}

// One stepping case: the current key, the step direction, how many entries the list has, and the
// indices stepOrder should try in order.
struct StepCase
{
    const char* current;
    int direction;
    int listSize;
    std::vector<int> expected;
};

class PresetStep : public ::testing::TestWithParam<StepCase>
{
};

TEST_P (PresetStep, TriesTheNeighboursInTurnAndWraps)
{
    const auto& c = GetParam();
    std::vector<PresetInfo> list;

    // Builds entries "User/P0" up to "User/P(n-1)", which are already in sorted order, so index
    // and sort position agree.
    for (int i = 0; i < c.listSize; ++i)
        list.push_back ({ "User/P" + juce::String (i), "P" + juce::String (i), false });

    EXPECT_EQ (PresetList::stepOrder (list, c.current, c.direction), c.expected);
}

// From a listed key the order starts at the neighbour and wraps, so P4 forward gives 0, 1, 2, 3. A
// match ignoring case counts, so "user/p2" backward gives 1, 0, 4, 3. An empty key steps as from
// P0. An unlisted key includes every entry: "User/P2 b" lies between P2 and P3, so forward starts
// at 3. A key before or after all of them starts at 0 going forward and at 4 going back. With one
// entry the result is {0}, even when that entry is current, and an empty list gives nothing.
INSTANTIATE_TEST_SUITE_P (Steps, PresetStep,
    ::testing::Values (StepCase { "User/P0", +1, 5, { 1, 2, 3, 4 } },
        StepCase { "User/P4", +1, 5, { 0, 1, 2, 3 } },
        StepCase { "User/P0", -1, 5, { 4, 3, 2, 1 } },
        StepCase { "user/p2", -1, 5, { 1, 0, 4, 3 } },
        StepCase { "  User/P3  ", +1, 5, { 4, 0, 1, 2 } },
        StepCase { "", +1, 5, { 1, 2, 3, 4 } },
        // A key that is not listed steps from where it would be listed, and may reach every entry.
        StepCase { "User/P2 b", +1, 5, { 3, 4, 0, 1, 2 } },
        StepCase { "User/P2 b", -1, 5, { 2, 1, 0, 4, 3 } },
        StepCase { "Somewhere/Else", +1, 5, { 0, 1, 2, 3, 4 } },
        StepCase { "Somewhere/Else", -1, 5, { 4, 3, 2, 1, 0 } },
        StepCase { "Zzz/Last", +1, 5, { 0, 1, 2, 3, 4 } },
        StepCase { "Zzz/Last", -1, 5, { 4, 3, 2, 1, 0 } },
        StepCase { "User/P0", +1, 1, { 0 } },
        StepCase { "User/P0", -1, 1, { 0 } },
        StepCase { "User/P9", -1, 1, { 0 } },
        StepCase { "User/P0", +1, 0, {} }));

TEST (PresetStep, AKeyThatIsNotListedStepsFromItsPlaceWhenTheDefaultIsAppended)
{
    // Without its file, "Factory/Default" comes last and out of order; it does not move the place
    // where a key that is not listed would be.
    const auto list = PresetList::buildPresetList (keysOf ({ "Factory/A", "User/B", "User/D" }));
    // Default is appended after User/D, out of sorted order.
    ASSERT_EQ (listedKeys (list), (std::vector<std::string> { "Factory/A", "User/B", "User/D", "Factory/Default" }));

    // Unlisted keys are placed by sorted order among the other keys, so User/C sits between User/B
    // and User/D. Factory/0 comes before Factory/A, so stepping backward wraps to the last entry,
    // the appended Default. Stepping forward from past User/D also reaches Default.
    const std::tuple<const char*, int, const char*> cases[] {
        { "User/C", +1, "User/D" },
        { "User/C", -1, "User/B" },
        { "Factory/0", +1, "Factory/A" },
        { "Factory/0", -1, "Factory/Default" },
        { "Zzz/Last", +1, "Factory/Default" }, // after the last listed key, as from "User/D"
    };

    for (const auto& [current, direction, expected] : cases)
    {
        const auto order = PresetList::stepOrder (list, current, direction);
        ASSERT_EQ (order.size(), list.size()) << current;
        // Only the first index is checked, which is the preset a single step would load.
        EXPECT_EQ (list[(size_t) order.front()].key, expected) << current << " " << direction;
    }
}

struct FactoryCase
{
    const char* key;
    bool isFactory;
};

TEST (PresetKeys, FactoryKeysStartWithTheFactoryFolderInAnyCase)
{
    // A key counts as factory only when its first path part is "factory" in any case and a slash
    // follows. A bare "Factory", a nested Factory folder, "Factory Extra" and the empty key all
    // fail.
    for (const auto& c : { FactoryCase { "Factory/Default", true }, FactoryCase { "FACTORY/x", true }, FactoryCase { "Factory", false },
             FactoryCase { "User/Factory/x", false }, FactoryCase { "Factory Extra/x", false }, FactoryCase { "", false } })
        EXPECT_EQ (PresetList::isFactoryPresetKey (c.key), c.isFactory) << c.key;
}

// One twin case: the current key, the step direction, the key the first step should reach, and the
// one row expected to be ticked, where an empty string means none.
struct TwinCase
{
    const char* current;
    int direction;
    const char* expectedStep;
    const char* expectedTicked;
};

// Keys that differ only in letter case are two presets: the exact key decides which one is current,
// and ignoring case only finds one when no key matches exactly.
TEST (PresetTwins, TheExactKeyIsCurrentForStepsAndForTheOneTickedRow)
{
    const auto list = PresetList::buildPresetList (keysOf ({ "Factory/Default", "User/Kick", "User/kick", "User/Snare" }));
    // Both case variants are kept as separate entries, with Kick before kick.
    ASSERT_EQ (listedKeys (list), (std::vector<std::string> { "Factory/Default", "User/Kick", "User/kick", "User/Snare" }));

    // " User/kick " matches kick exactly after trimming. "user/KICK" has no exact match, so the
    // case-blind match finds Kick, the first of the twins. "User/Gone" ticks nothing and steps
    // forward to User/Kick, the next key after it in sorted order.
    for (const auto& c : { TwinCase { "User/Kick", +1, "User/kick", "User/Kick" }, TwinCase { "User/kick", +1, "User/Snare", "User/kick" },
             TwinCase { "User/kick", -1, "User/Kick", "User/kick" }, TwinCase { "User/Snare", -1, "User/kick", "User/Snare" },
             TwinCase { " User/kick ", -1, "User/Kick", "User/kick" }, TwinCase { "user/KICK", +1, "User/kick", "User/Kick" },
             TwinCase { "User/Gone", +1, "User/Kick", "" } })
    {
        const auto order = PresetList::stepOrder (list, c.current, c.direction);
        ASSERT_FALSE (order.empty()) << c.current;
        EXPECT_EQ (list[(size_t) order.front()].key, c.expectedStep) << c.current << " " << c.direction;

        auto rows = PresetList::buildPresetRows (PresetList::buildPresetGroups (list), c.current);
        std::vector<std::string> ticked;

        for (const auto& r : rows)
            if (r.isCurrent)
                ticked.push_back (r.key.toStdString());

        // An empty expectedTicked means no row may be ticked.
        EXPECT_EQ (ticked, *c.expectedTicked != 0 ? std::vector<std::string> { c.expectedTicked } : std::vector<std::string> {}) << c.current;

        // Moving the mark over rows built for another preset gives the same rows.
        auto marked = PresetList::buildPresetRows (PresetList::buildPresetGroups (list), "User/Snare");
        PresetList::markCurrentRow (marked, c.current);
        EXPECT_EQ (describe (marked), describe (rows)) << c.current;
    }
}
