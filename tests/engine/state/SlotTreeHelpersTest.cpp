/*
 * Tests the free functions that shape a parameter ValueTree for slot storage, on small trees built
 * from param and paramsTree. The filter-off migration is checked case by case, and it must also
 * reach nested PARAMs and skip any tree that already carries a marker. The remaining tests cover
 * stripping instance-wide state, copying a single PARAM between trees, resetting values to the
 * defaults of the processor's parameters, and filtering a tree down to what the parameters would
 * accept.
 */
#include "engine/TrimbelAudioProcessor.h"
#include "engine/state/SlotTreeHelpers.h"

#include <gtest/gtest.h>

namespace
{
    juce::ValueTree param (const juce::String& id, double value)
    {
        // A PARAM child in the stored shape: an id and a numeric value.
        return juce::ValueTree ("PARAM", { { "id", id }, { "value", value } });
    }

    juce::ValueTree paramsTree (std::initializer_list<juce::ValueTree> params)
    {
        juce::ValueTree tree ("TRIMBELParamsV1");
        for (const auto& p : params)
            tree.appendChild (p, nullptr);
        return tree;
    }

    double valueOf (const juce::ValueTree& tree, const juce::String& id)
    {
        return tree.getChildWithProperty ("id", id).getProperty ("value");
    }

    struct MigrationCase
    {
        const char* id;
        double stored;
        double expected;
    };

    class FilterOffMigration : public ::testing::TestWithParam<MigrationCase>
    {
    };
} // namespace

TEST_P (FilterOffMigration, ConvertsTheEarlierOffValuesAndMarksTheTree)
{
    const auto& c = GetParam();
    auto tree = paramsTree ({ param (c.id, c.stored) });

    migrateFilterOffSentinels (tree);

    EXPECT_DOUBLE_EQ (valueOf (tree, c.id), c.expected);
    // Every case gets the marker, whether or not its value changed.
    EXPECT_EQ ((int) tree.getProperty ("filterOffSentinelsVersion"), 1);
}

const MigrationCase migrationCases[] {
    { "hpfHz", 10.0, 0.0 },
    { "hpfHz", 10.00005, 0.0 },
    { "hpfHz", 10.0002, 10.0002 },
    { "hpfHz", 20000.0, 20000.0 },
    { "lpfHz", 20000.0, 20001.0 },
    { "lpfHz", 19999.9, 19999.9 },
    { "lpfHz", 10.0, 10.0 },
    { "inputGain", 10.0, 10.0 },
    { "globalMix", 20000.0, 20000.0 },
};

INSTANTIATE_TEST_SUITE_P (Values, FilterOffMigration, ::testing::ValuesIn (migrationCases));

TEST (FilterOffMigration, LeavesAMarkedTreeAloneWhateverTheMarkerSays)
{
    // Any marker present, even 0 or a string, means the tree is not migrated, so 10 and 20000 stay
    // as they are.
    for (const juce::var& marker : { juce::var (0), juce::var (1), juce::var ("old") })
    {
        auto tree = paramsTree ({ param ("hpfHz", 10.0), param ("lpfHz", 20000.0) });
        tree.setProperty ("filterOffSentinelsVersion", marker, nullptr);
        const auto before = tree.createCopy();

        migrateFilterOffSentinels (tree);

        EXPECT_TRUE (tree.isEquivalentTo (before)) << marker.toString();
    }
}

TEST (FilterOffMigration, ReachesParamsAtAnyDepth)
{
    auto tree = paramsTree ({});
    juce::ValueTree group ("GROUP");
    group.appendChild (param ("hpfHz", 10.0), nullptr);
    tree.appendChild (group, nullptr);

    migrateFilterOffSentinels (tree);

    // A PARAM nested inside GROUP is converted too.
    EXPECT_DOUBLE_EQ ((double) group.getChild (0).getProperty ("value"), 0.0);
}

TEST (SlotTreeHelpers, RemoveNonSlotStateDropsInstanceWidePartsOnly)
{
    auto tree = paramsTree ({ param ("bypassOn", 1.0), param ("inputGain", 3.0), param ("bypassOn", 0.0),
        param ("BypassOn", 1.0) });
    tree.setProperty ("isStateA", true, nullptr);
    tree.setProperty ("presetName", "User/X", nullptr);
    tree.setProperty ("filterOffSentinelsVersion", 1, nullptr);

    // Drops isStateA, presetName and every bypassOn PARAM, duplicates included. The sentinel
    // marker stays, and so does BypassOn, whose id differs in case.
    removeNonSlotState (tree);

    EXPECT_FALSE (tree.hasProperty ("isStateA"));
    EXPECT_FALSE (tree.hasProperty ("presetName"));
    EXPECT_TRUE (tree.hasProperty ("filterOffSentinelsVersion"));
    ASSERT_EQ (tree.getNumChildren(), 2);
    EXPECT_EQ (tree.getChild (0).getProperty ("id").toString(), "inputGain");
    EXPECT_EQ (tree.getChild (1).getProperty ("id").toString(), "BypassOn"); // ids compare exactly
}

TEST (SlotTreeHelpers, CopyParamChildReplacesTheTargetsParamAndAppendsIt)
{
    const auto from = paramsTree ({ param ("inputGain", 1.0), param ("bypassOn", 1.0) });
    auto to = paramsTree ({ param ("bypassOn", 0.0), param ("outputGain", 2.0) });

    // The target's own bypassOn is removed and the copy appended, so it moves from index 0 to
    // index 1.
    EXPECT_TRUE (copyParamChild (from, to, "bypassOn"));
    ASSERT_EQ (to.getNumChildren(), 2);
    EXPECT_EQ (to.getChild (1).getProperty ("id").toString(), "bypassOn");
    EXPECT_DOUBLE_EQ (valueOf (to, "bypassOn"), 1.0);

    // A source without the PARAM leaves the target without one too.
    EXPECT_FALSE (copyParamChild (paramsTree ({}), to, "bypassOn"));
    EXPECT_FALSE (to.getChildWithProperty ("id", "bypassOn").isValid());
}

TEST (SlotTreeHelpers, ResetParamsToDefaultsUsesEachParametersDefaultInItsOwnUnits)
{
    TrimbelAudioProcessor processor;
    auto tree = paramsTree ({ param ("inputGain", 12.0), param ("hpfHz", 300.0), param ("lpfHz", 500.0),
        param ("globalMix", 10.0), param ("limiterButton", 2.0), param ("unknown", 7.0) });

    // Defaults are in each parameter's own units: the hpfHz off value is 0, the lpfHz off value is
    // 20001 and globalMix is 100. An id with no parameter keeps its 7.
    resetParamsToDefaults (tree, processor.apvts);

    EXPECT_DOUBLE_EQ (valueOf (tree, "inputGain"), 0.0);
    EXPECT_DOUBLE_EQ (valueOf (tree, "hpfHz"), 0.0);
    EXPECT_DOUBLE_EQ (valueOf (tree, "lpfHz"), 20001.0);
    EXPECT_DOUBLE_EQ (valueOf (tree, "globalMix"), 100.0);
    EXPECT_DOUBLE_EQ (valueOf (tree, "limiterButton"), 0.0);
    EXPECT_DOUBLE_EQ (valueOf (tree, "unknown"), 7.0);
}

TEST (SlotTreeHelpers, KnownParameterStateKeepsWhatTheParametersWouldTakeAndNothingElse)
{
    auto tree = paramsTree ({ param ("inputGain", 1.0) });
    tree.setProperty ("filterOffSentinelsVersion", 1, nullptr);
    tree.setProperty ("presetName", "User/Kick", nullptr);
    tree.setProperty ("note", juce::String::repeatedString ("x", 1000), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "outputGain" }, { "value", "nan" } }), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "globalMix" }, { "value", "1e39" } }), nullptr);
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "hpfHz" }, { "value", "-1e39" } }), nullptr);
    tree.appendChild (param ("lpfHz", 300.0), nullptr);
    tree.appendChild (juce::ValueTree ("Other", { { "id", "lpfHz" }, { "value", "500" } }), nullptr); // the last one counts
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", "divuPedalDivu" } }), nullptr); // takes the default
    tree.appendChild (param ("unknown", 7.0), nullptr);
    juce::ValueTree group ("Group");
    group.appendChild (param ("inputGain", 9.0), nullptr); // not a direct child
    tree.appendChild (group, nullptr);

    // Only the sentinel marker survives among the properties. NaN and out-of-float-range values
    // drop their child, a child of another type with a known id still counts and the last one per
    // id wins, and a PARAM with no value is kept without one. Unknown ids and nested entries are
    // dropped.
    const auto known = knownParameterState (tree);

    EXPECT_EQ (known.getType(), tree.getType());
    ASSERT_EQ (known.getNumProperties(), 1);
    EXPECT_TRUE (known.hasProperty ("filterOffSentinelsVersion"));

    ASSERT_EQ (known.getNumChildren(), 3);
    EXPECT_EQ (known.getChild (0).getProperty ("id").toString(), "inputGain");
    EXPECT_DOUBLE_EQ (valueOf (known, "inputGain"), 1.0);
    EXPECT_EQ (known.getChild (1).getProperty ("id").toString(), "lpfHz");
    EXPECT_DOUBLE_EQ (valueOf (known, "lpfHz"), 500.0);
    EXPECT_EQ (known.getChild (2).getProperty ("id").toString(), "divuPedalDivu");
    EXPECT_FALSE (known.getChild (2).hasProperty ("value"));

    for (const auto& child : known)
        EXPECT_TRUE (child.hasType ("PARAM"));

    // An invalid tree gives an invalid result.
    EXPECT_FALSE (knownParameterState ({}).isValid());
}
