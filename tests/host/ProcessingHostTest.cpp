/*
 * Runs a hosted instance the way a host does. One prepared block of a sine goes through
 * processBlock and must come out finite and not silent. Changed parameters must carry through
 * getStateInformation into a second instance. Every instance is created at 48 kHz with 512-sample
 * blocks.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
    // Writes a sine that steps 0.05 radians a sample, shifted 7 samples further per channel so the
    // channels differ: sample 0 of channel 1 holds amplitude * sin (0.35).
    void fillSine (juce::AudioBuffer<float>& buffer, float amplitude)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, amplitude * std::sin (0.05f * (float) (i + 7 * channel)));
    }
} // namespace

TEST (HostedProcessing, ProcessesABlockIntoFiniteAudio)
{
    juce::String error;
    auto plugin = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    fillSine (buffer, 0.25f);
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));

    // The magnitude is taken over all channels and all 512 samples, so any non-zero output sample
    // passes.
    EXPECT_GT (buffer.getMagnitude (0, 512), 0.0f);
    plugin->releaseResources();
}

TEST (HostedState, RoundTripsIntoASecondInstance)
{
    juce::String error;
    auto first = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (first, nullptr) << error;

    const auto& parameters = first->getParameters();
    const float changed[] { 0.0f, 0.75f, 0.25f, 0.9f, 0.1f, 0.6f, 1.0f, 1.0f, 0.5f, 0.4f, 1.0f, 1.0f, 0.5f, 0.3f };
    // Starts at 1: parameter 0 keeps its value, and changed[0] is never read.
    for (int i = 1; i < 14; ++i)
        parameters[i]->setValueNotifyingHost (changed[i]);

    juce::MemoryBlock chunk;
    first->getStateInformation (chunk);
    ASSERT_GT (chunk.getSize(), 0u);

    auto second = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (second, nullptr) << error;
    second->setStateInformation (chunk.getData(), (int) chunk.getSize());

    for (int i = 1; i < 14; ++i)
    {
        SCOPED_TRACE (parameters[i]->getName (100));
        // Values are compared as their display text, not as raw normalised floats.
        EXPECT_EQ (second->getParameters()[i]->getText (second->getParameters()[i]->getValue(), 100),
            parameters[i]->getText (parameters[i]->getValue(), 100));
    }
}
