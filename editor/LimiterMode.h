#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The limiter mode index 0..2 (OFF, SAFE, AGGRO) of a parameter: a choice parameter's index,
    otherwise its value through its own range, rounded and limited; 0 for a missing parameter. */
int readLimiterModeIndex (const juce::RangedAudioParameter* parameter);

/** Writes a mode index (limited to 0..2) as one host gesture; nothing for a missing parameter. */
void writeLimiterModeIndex (juce::RangedAudioParameter* parameter, int index);

/** Moves the limiter on to the next mode, OFF -> SAFE -> AGGRO -> OFF; returns the new index. */
int cycleLimiterMode (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
