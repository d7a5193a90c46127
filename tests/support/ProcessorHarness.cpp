/*
 * Test helpers that drive the processor the way a host would: they set parameters in their own
 * units, build signals sample by sample, run a signal through in blocks and measure how far two
 * outputs differ.
 */
#include "ProcessorHarness.h"

void setParameter (TrimbelAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    // convertTo0to1 maps the value from the parameter's own range to the normalised 0..1 range a
    // host sends.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

juce::AudioBuffer<float> makeSignal (int channels, int samples, const std::function<float (int, int)>& generator)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (c, i, generator (c, i));
    return buffer;
}

juce::AudioBuffer<float> runInBlocks (TrimbelAudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int offset = 0; offset < output.getNumSamples(); offset += blockSize)
    {
        const auto count = std::min (blockSize, output.getNumSamples() - offset);
        // Wraps a slice of output's own channel memory, so processBlock writes straight into
        // output; 1000 samples in blocks of 256 run as 256, 256, 256 and 232.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), offset, count);
        processor.processBlock (block, midi);
    }

    return output;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int fromSample)
{
    auto worst = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = fromSample; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::fabs (a.getSample (c, i) - b.getSample (c, i)));
    return worst;
}
