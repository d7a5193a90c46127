/*
 * Checks what a host sees of the plug-in's parameters through the built bundle: their count, and
 * in host order each name, default text and step count. It also checks that HPF and LPF turn text
 * into a value and back as a host's text entry would, including their OFF settings.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
    struct ParameterCase
    {
        const char* name;
        // The text getText gives for the parameter's own default value.
        const char* defaultText;
        // What getNumSteps reports: the number of options for a choice, or continuous for a float
        // parameter.
        int numSteps;
    };

    // JUCE's VST3 client publishes every float parameter as continuous, whatever its interval.
    constexpr int continuous = 0x7fffffff;

    // Host order is layout order; JUCE's VST3 client appends its own bypass as the last one.
    const ParameterCase expectedParameters[] {
        { "Bypass", "Off", 2 },
        { "Input", "0.00", continuous },
        { "Output", "0.00", continuous },
        { "Sensitivity", "5.00", continuous },
        { "Divu", "50.00", continuous },
        { "Output", "0.00", continuous },
        { "Limiter Mode", "Off", 3 },
        { "Channel Mode (ignored in mono)", "Stereo", 2 },
        { "HPF", "OFF", continuous },
        { "LPF", "OFF", continuous },
        { "Filters Placement", "Pre Pedal", 2 },
        { "Phase Flip", "Off", 2 },
        { "Delay (ms)", "0.00", continuous },
        { "Global Mix", "100.00", continuous },
    };
} // namespace

TEST (HostedParameters, AllFourteenWithNamesDefaultsAndSteps)
{
    juce::String error;
    auto plugin = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto& parameters = plugin->getParameters();
    constexpr auto numOwn = (int) std::size (expectedParameters);
    // The extra one is the bypass JUCE's client appends last, which the loop below does not check;
    // the table's own "Bypass" is the plug-in's.
    ASSERT_EQ (parameters.size(), numOwn + 1);

    for (int i = 0; i < numOwn; ++i)
    {
        const auto& expected = expectedParameters[i];
        auto* parameter = parameters[i];
        SCOPED_TRACE (expected.name);

        EXPECT_EQ (parameter->getName (100), expected.name);
        // Formatting the normalised default checks the stored default and its text conversion in
        // one step.
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 100), expected.defaultText);
        EXPECT_EQ (parameter->getNumSteps(), expected.numSteps);
        EXPECT_TRUE (parameter->isAutomatable());
    }
}

TEST (HostedParameters, FilterTextsRoundTripThroughTheHost)
{
    juce::String error;
    auto plugin = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    auto* hpf = findParameter (*plugin, "HPF");
    auto* lpf = findParameter (*plugin, "LPF");
    ASSERT_NE (hpf, nullptr);
    ASSERT_NE (lpf, nullptr);

    EXPECT_EQ (hpf->getText (hpf->getValueForText ("200"), 100), "200");
    // Lower-case "off" is expected to parse to the off setting, which prints as "OFF".
    EXPECT_EQ (hpf->getText (hpf->getValueForText ("off"), 100), "OFF");
    EXPECT_EQ (lpf->getText (lpf->getValueForText ("2000"), 100), "2000");
    // A frequency of 25000 is expected to land on the LPF's off setting rather than on a number.
    EXPECT_EQ (lpf->getText (lpf->getValueForText ("25000"), 100), "OFF");
}
