#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The text by which a tracked parameter's value is compared with its slot baseline: gains, pedal
    values and the phase delay to the hundredth, the mix, choices and phase flip as integers, the
    filters as whole hertz or "OFF". */
juce::String formatValueForCompare (const juce::String& parameterID, double value);

/** True when the parameter's current value shows a different comparison text from the normalised
    baseline value. */
bool differsFromBaseline (const juce::RangedAudioParameter& parameter, float baselineNormalised);
