/*
 * Pins the factory preset texts. Two presets must match byte for byte, and every row of
 * FactoryPresets::rows must build to parameter XML with fixed decimal places and no exponent.
 * Lookups go by file name, ignoring case. The expected texts list fourteen PARAM elements in a
 * fixed order, each value with one decimal except msDelayForPhase, which has two.
 */
#include "engine/state/FactoryPresets.h"

#include <gtest/gtest.h>

namespace
{
    const char* const defaultText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "\n"
                                    "<TRIMBELParamsV1>\n"
                                    "  <PARAM id=\"bypassOn\" value=\"0.0\"/>\n"
                                    "  <PARAM id=\"channelMode\" value=\"0.0\"/>\n"
                                    "  <PARAM id=\"filterButton\" value=\"0.0\"/>\n"
                                    "  <PARAM id=\"globalMix\" value=\"100.0\"/>\n"
                                    "  <PARAM id=\"hpfHz\" value=\"10.0\"/>\n"
                                    "  <PARAM id=\"inputGain\" value=\"0.0\"/>\n"
                                    "  <PARAM id=\"limiterButton\" value=\"0.0\"/>\n"
                                    "  <PARAM id=\"lpfHz\" value=\"20000.0\"/>\n"
                                    "  <PARAM id=\"msDelayForPhase\" value=\"0.00\"/>\n"
                                    "  <PARAM id=\"outputGain\" value=\"0.0\"/>\n"
                                    "  <PARAM id=\"divuPedalSensitivity\" value=\"5.0\"/>\n"
                                    "  <PARAM id=\"divuPedalDivu\" value=\"50.0\"/>\n"
                                    "  <PARAM id=\"divuPedalOutput\" value=\"0.0\"/>\n"
                                    "  <PARAM id=\"wetPolarity\" value=\"0.0\"/>\n"
                                    "</TRIMBELParamsV1>\n";

    const char* const whisperText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "\n"
                                    "<TRIMBELParamsV1>\n"
                                    "  <PARAM id=\"bypassOn\" value=\"0.0\"/>\n"
                                    "  <PARAM id=\"channelMode\" value=\"0.0\"/>\n"
                                    "  <PARAM id=\"filterButton\" value=\"1.0\"/>\n"
                                    "  <PARAM id=\"globalMix\" value=\"85.0\"/>\n"
                                    "  <PARAM id=\"hpfHz\" value=\"60.0\"/>\n"
                                    "  <PARAM id=\"inputGain\" value=\"6.0\"/>\n"
                                    "  <PARAM id=\"limiterButton\" value=\"1.0\"/>\n"
                                    "  <PARAM id=\"lpfHz\" value=\"15000.0\"/>\n"
                                    "  <PARAM id=\"msDelayForPhase\" value=\"0.25\"/>\n"
                                    "  <PARAM id=\"outputGain\" value=\"-2.0\"/>\n"
                                    "  <PARAM id=\"divuPedalSensitivity\" value=\"9.2\"/>\n"
                                    "  <PARAM id=\"divuPedalDivu\" value=\"82.0\"/>\n"
                                    "  <PARAM id=\"divuPedalOutput\" value=\"0.5\"/>\n"
                                    "  <PARAM id=\"wetPolarity\" value=\"0.0\"/>\n"
                                    "</TRIMBELParamsV1>\n";
} // namespace

// Any change in the writer's attribute order, line ends, indentation or decimals breaks this
// comparison.
TEST (FactoryPresets, TextsAreExactlyTheShippedBytes)
{
    EXPECT_EQ (FactoryPresets::factoryPresetXml ("Default.zel"), juce::String (defaultText));
    EXPECT_EQ (FactoryPresets::factoryPresetXml ("Whisper Smasher.zel"), juce::String (whisperText));
}

// Fourteen children per row, and the decimals are counted as the characters after the '.'.
TEST (FactoryPresets, EveryRowHasOneDecimalExceptTheDelayWithTwo)
{
    for (const auto& row : FactoryPresets::rows)
    {
        const auto xml = juce::parseXML (FactoryPresets::buildPresetXml (row));
        ASSERT_NE (xml, nullptr) << row.fileName;
        EXPECT_EQ (xml->getNumChildElements(), 14) << row.fileName;

        for (auto* param : xml->getChildIterator())
        {
            const auto value = param->getStringAttribute ("value");
            const auto decimals = param->getStringAttribute ("id") == "msDelayForPhase" ? 2 : 1;
            EXPECT_EQ (value.length() - value.indexOfChar ('.') - 1, decimals) << row.fileName << " " << value;
            EXPECT_FALSE (value.containsAnyOf ("eE")) << value;
        }
    }

    // Negative and fractional values keep the digits of the table, with no binary rounding noise.
    const auto glue = FactoryPresets::factoryPresetXml ("Glue Factory.zel");
    EXPECT_TRUE (glue.contains ("<PARAM id=\"outputGain\" value=\"-0.5\"/>\n"));
    EXPECT_TRUE (glue.contains ("<PARAM id=\"divuPedalSensitivity\" value=\"6.2\"/>\n"));
    EXPECT_TRUE (glue.contains ("<PARAM id=\"divuPedalOutput\" value=\"-1.5\"/>\n"));
}

// Matching ignores case but needs the whole file name with its extension; any other name gives an
// empty text.
TEST (FactoryPresets, NamesMatchIgnoringCaseAndUnknownNamesGiveNoText)
{
    EXPECT_EQ (FactoryPresets::factoryPresetXml ("dEFAULT.ZEL"), juce::String (defaultText));
    EXPECT_TRUE (FactoryPresets::factoryPresetXml ("Default").isEmpty());
    EXPECT_TRUE (FactoryPresets::factoryPresetXml ("Other.zel").isEmpty());
}
