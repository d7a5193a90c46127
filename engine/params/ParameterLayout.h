#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's 14 parameters in their three groups, in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
