/*
 * Decides whether a parameter differs from its slot baseline by comparing display-style texts, so
 * changes too small to show do not count. Both values pass through the parameter's own range
 * first, so the comparison is made in real units.
 */
#include "DirtyComparison.h"

#include "engine/params/ParameterIds.h"

#include <cmath>

juce::String formatValueForCompare (const juce::String& parameterID, double value)
{
    // The filters' OFF test rounds halves away from zero; their shown hertz rounds halves to even.
    if (parameterID == ParameterIds::hpfHz)
        return std::round ((float) value) < 10.0f ? juce::String ("OFF") : juce::String (juce::roundToInt (value));

    if (parameterID == ParameterIds::lpfHz)
        return std::round ((float) value) > 20000.0f ? juce::String ("OFF") : juce::String (juce::roundToInt (value));

    if (parameterID == ParameterIds::globalMix || parameterID == ParameterIds::limiterButton
        || parameterID == ParameterIds::filterButton || parameterID == ParameterIds::wetPolarity
        || parameterID == ParameterIds::channelMode)
        return juce::String (juce::roundToInt (value));

    // Two decimals: gains of 1.234 and 1.231 both give "1.23" and compare equal.
    return juce::String (value, 2);
}

bool differsFromBaseline (const juce::RangedAudioParameter& parameter, float baselineNormalised)
{
    const auto& range = parameter.getNormalisableRange();
    // Only the current value is clamped here; the baseline goes to the range as passed.
    const auto current = juce::jlimit (0.0f, 1.0f, parameter.getValue());
    const auto& id = parameter.getParameterID();

    return formatValueForCompare (id, (double) range.convertFrom0to1 (current))
           != formatValueForCompare (id, (double) range.convertFrom0to1 (baselineNormalised));
}
