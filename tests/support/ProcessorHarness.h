#pragma once

#include "engine/TrimbelAudioProcessor.h"

#include <functional>
#include <vector>

/** Reaches the processor's private restore flag, which the slot and preset code raise. */
struct TrimbelAudioProcessorTestAccess
{
    static void setRestoreInProgress (TrimbelAudioProcessor& processor, bool inProgress)
    {
        processor.stateRestoreInProgress = inProgress;
    }

    static void runTimer (TrimbelAudioProcessor& processor) { processor.timerCallback(); }
    static float inputPeak (const TrimbelAudioProcessor& processor) { return processor.inputPeak; }
    static float outputPeak (const TrimbelAudioProcessor& processor) { return processor.outputPeak; }
};

/** Sets a parameter to a value in its own units through the parameter, as a host would. */
void setParameter (TrimbelAudioProcessor& processor, const char* id, float value);

/** A stereo (or mono) signal: channel c, sample i = generator (c, i). */
juce::AudioBuffer<float> makeSignal (int channels, int samples, const std::function<float (int, int)>& generator);

/** Runs a whole signal through the processor in blocks of blockSize and returns the output. */
juce::AudioBuffer<float> runInBlocks (TrimbelAudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize);

/** The largest absolute difference between two buffers of the same shape. */
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int fromSample = 0);
