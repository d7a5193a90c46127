/*
 * Checks two texts: the one each tracked parameter is compared as when deciding whether a slot is
 * dirty, and the comma-separated one a slot baseline is stored as. Two values count as equal when
 * their texts match, so the cases show where rounding makes nearby values equal.
 */
#include "engine/state/BaselineText.h"
#include "engine/state/DirtyComparison.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    struct CompareCase
    {
        const char* id;
        double value;
        const char* text;
    };

    class CompareText : public ::testing::TestWithParam<CompareCase>
    {
    };
} // namespace

TEST_P (CompareText, ShowsTheValueAsTheSlotComparesIt)
{
    EXPECT_EQ (formatValueForCompare (GetParam().id, GetParam().value), GetParam().text);
}

// Gains, pedal values and the delay compare at two decimals: 1.001 and 1.004 both give 1.00, and
// 1.006 gives 1.01. Filters compare in whole hertz with OFF past their edges, mix in whole
// percent, and choices and buttons as integers.
const CompareCase compareCases[] {
    { "inputGain", 1.001, "1.00" },
    { "inputGain", 1.004, "1.00" },
    { "inputGain", 1.006, "1.01" },
    { "outputGain", -12.5, "-12.50" },
    { "divuPedalSensitivity", 5.0, "5.00" },
    { "divuPedalDivu", 99.999, "100.00" },
    { "divuPedalOutput", -0.5, "-0.50" },
    { "msDelayForPhase", 2.346, "2.35" },
    { "hpfHz", 0.0, "OFF" },
    { "hpfHz", 9.4, "OFF" },
    { "hpfHz", 9.5, "10" },
    { "hpfHz", 10.0, "10" },
    { "hpfHz", 150.4, "150" },
    { "hpfHz", 150.6, "151" },
    { "hpfHz", 20000.0, "20000" },
    { "lpfHz", 20001.0, "OFF" },
    { "lpfHz", 20000.6, "OFF" },
    { "lpfHz", 20000.4, "20000" },
    { "lpfHz", 10.0, "10" },
    { "globalMix", 50.4, "50" },
    { "globalMix", 50.6, "51" },
    { "limiterButton", 2.0, "2" },
    { "filterButton", 1.0, "1" },
    { "wetPolarity", 0.0, "0" },
    { "channelMode", 1.0, "1" },
};

INSTANTIATE_TEST_SUITE_P (Rules, CompareText, ::testing::ValuesIn (compareCases));

// 0.123456789f must survive the text round trip exactly, which nine decimals allow for a float.
TEST (BaselineText, FormatsThirteenValuesWithNineDecimals)
{
    SlotBaseline halves;
    halves.fill (0.5f);

    EXPECT_EQ (formatBaselineText (halves), juce::StringArray ("0.500000000", "0.500000000", "0.500000000", "0.500000000",
                                                "0.500000000", "0.500000000", "0.500000000", "0.500000000",
                                                "0.500000000", "0.500000000", "0.500000000", "0.500000000",
                                                "0.500000000")
                                                .joinIntoString (","));

    SlotBaseline mixed {};
    mixed[0] = 1.0f;
    mixed[12] = 0.123456789f;
    const auto text = formatBaselineText (mixed);
    EXPECT_TRUE (text.startsWith ("1.000000000,0.000000000,"));
    EXPECT_EQ (parseBaselineText (text), mixed);
}

// Each field is read on its own. Empty or non-numeric fields, NaN, infinities and values beyond
// float range give 0. Other values are limited to 0..1, so -3 gives 0 and 2 gives 1. Missing
// fields stay 0 and fields past the thirteenth are dropped.
TEST (BaselineText, ReadsUntrustedTextAsClampedFiniteValues)
{
    struct Case
    {
        const char* text;
        std::vector<float> expected; // the rest are zeros
    };

    const Case cases[] {
        { "", {} },
        { "0.5,0.25", { 0.5f, 0.25f } },
        { "0.5,,0.25", { 0.5f, 0.0f, 0.25f } },
        { "abc,0.75", { 0.0f, 0.75f } },
        { "nan,1e39,-1e39,-3,2,inf", { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f } },
        { "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
    };

    for (const auto& c : cases)
    {
        SlotBaseline expected {};
        std::copy (c.expected.begin(), c.expected.end(), expected.begin());
        EXPECT_EQ (parseBaselineText (c.text), expected) << c.text;
    }
}
