/*
 * Builds the plug-in's parameter layout of three groups, general, pedal and advanced, with IDs
 * taken from ParameterIds. Plain numeric parameters get a linear range snapped to hundredths. The
 * two filter parameters get FilterRanges' curved ranges and text converters, and start switched
 * off. The order of the addChild calls sets the order within each group.
 */
#include "ParameterLayout.h"

#include "FilterRanges.h"
#include "ParameterIds.h"

namespace
{
    using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

    // Every parameter is given version hint 0.
    juce::ParameterID id (const char* name) { return { name, 0 }; }

    std::unique_ptr<juce::AudioParameterFloat> stepped (const char* paramId, const char* name,
        float start, float end, float defaultValue)
    {
        // The 0.01 interval snaps host values to hundredths, which is the precision
        // formatValueForCompare uses for these parameters.
        return std::make_unique<juce::AudioParameterFloat> (id (paramId), name,
            juce::NormalisableRange<float> (start, end, 0.01f),
            defaultValue);
    }

    std::unique_ptr<juce::AudioProcessorParameterGroup> group (const char* groupId, const char* name)
    {
        // "/" is the separator the framework puts between nested group names.
        return std::make_unique<juce::AudioProcessorParameterGroup> (groupId, name, "/");
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace ids = ParameterIds;
    Layout layout;

    auto general = group ("general", "General");
    general->addChild (std::make_unique<juce::AudioParameterBool> (id (ids::bypassOn), "Bypass", false));
    general->addChild (stepped (ids::inputGain, "Input", -30.0f, 30.0f, 0.0f));
    general->addChild (stepped (ids::outputGain, "Output", -30.0f, 30.0f, 0.0f));
    layout.add (std::move (general));

    auto pedal = group ("pedal", "Pedal");
    pedal->addChild (stepped (ids::divuPedalSensitivity, "Sensitivity", 0.0f, 10.0f, 5.0f));
    pedal->addChild (stepped (ids::divuPedalDivu, "Divu", 0.0f, 100.0f, 50.0f));
    pedal->addChild (stepped (ids::divuPedalOutput, "Output", -16.0f, 16.0f, 0.0f));
    layout.add (std::move (pedal));

    auto advanced = group ("advanced", "Advanced");
    // The choices are stored as indices 0..2, which ParameterReading::limiterMode clamps to.
    advanced->addChild (std::make_unique<juce::AudioParameterChoice> (id (ids::limiterButton), "Limiter Mode",
        juce::StringArray { "Off", "Safe", "Aggro" }, 0));
    advanced->addChild (std::make_unique<juce::AudioParameterChoice> (id (ids::channelMode), "Channel Mode (ignored in mono)",
        juce::StringArray { "Stereo", "Dual Mono" }, 0));
    // The default is the off value 0, so with these text functions a fresh instance shows "OFF".
    advanced->addChild (std::make_unique<juce::AudioParameterFloat> (
        id (ids::hpfHz), "HPF", FilterRanges::makeHpfRange(), FilterRanges::hpfOff,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction (FilterRanges::hpfValueToText)
            .withValueFromStringFunction (FilterRanges::hpfTextToValue)));
    // The default is the off value 20001, above the top of the on range.
    advanced->addChild (std::make_unique<juce::AudioParameterFloat> (
        id (ids::lpfHz), "LPF", FilterRanges::makeLpfRange(), FilterRanges::lpfOff,
        juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction (FilterRanges::lpfValueToText)
            .withValueFromStringFunction (FilterRanges::lpfTextToValue)));
    advanced->addChild (std::make_unique<juce::AudioParameterChoice> (id (ids::filterButton), "Filters Placement",
        juce::StringArray { "Pre Pedal", "Post Pedal" }, 0));
    advanced->addChild (std::make_unique<juce::AudioParameterBool> (id (ids::wetPolarity), "Phase Flip", false));
    advanced->addChild (stepped (ids::msDelayForPhase, "Delay (ms)", 0.0f, 6.0f, 0.0f));
    // The mix is in percent; mixFraction divides it by 100.
    advanced->addChild (stepped (ids::globalMix, "Global Mix", 0.0f, 100.0f, 100.0f));
    layout.add (std::move (advanced));

    return layout;
}
