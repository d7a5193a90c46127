#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The high- and low-pass frequency parameters keep their on/off state in the value:
    "hpfHz" is off at 0 (below 10 Hz), "lpfHz" is off at 20001 (above 20000 Hz). */
namespace FilterRanges
{
    inline constexpr float hpfOff = 0.0f;
    inline constexpr float lpfOff = 20001.0f;
    inline constexpr float minHz = 10.0f;
    inline constexpr float maxHz = 20000.0f;

    float hpfFrom0to1 (float proportion);
    float hpfTo0to1 (float hz);
    float hpfDivu (float hz);
    float lpfFrom0to1 (float proportion);
    float lpfTo0to1 (float hz);
    float lpfDivu (float hz);

    juce::NormalisableRange<float> makeHpfRange();
    juce::NormalisableRange<float> makeLpfRange();

    juce::String hpfValueToText (float value, int maximumLength);
    juce::String lpfValueToText (float value, int maximumLength);
    float hpfTextToValue (const juce::String& text);
    float lpfTextToValue (const juce::String& text);

    bool hpfIsOn (float value) noexcept;
    bool lpfIsOn (float value) noexcept;
    float hpfCutoffHz (float value) noexcept;
    float lpfCutoffHz (float value, double sampleRate) noexcept;
} // namespace FilterRanges
