#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// VST3 hosts must not send more samples per call than they prepared for, but some do (buffer-size
// changes without a new set-up, offline renders, bridges). Such a call must give what the same
// audio gives when each host block arrives in pieces no longer than the prepared size.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int preparedBlockSize = 256;
    constexpr int numHostBlocks = 6;

    enum class Settings
    {
        defaults,
        // New values for a few parameters before every host block, so their ramps span blocks.
        rampingEveryBlock,
        // The host's own bypass (the client's "Bypass"), which passes the audio through.
        hostBypass,
    };

    struct LongerBlockCase
    {
        const char* name;
        int numChannels;
        int hostBlockSize;
        Settings settings;
    };

    const LongerBlockCase longerBlockCases[] {
        { "Mono1024", 1, 1024, Settings::defaults },
        { "Stereo1024", 2, 1024, Settings::defaults },
        { "Mono1000", 1, 1000, Settings::defaults },
        { "Stereo1000", 2, 1000, Settings::defaults },
        { "Mono1000Ramping", 1, 1000, Settings::rampingEveryBlock },
        { "Stereo1024Ramping", 2, 1024, Settings::rampingEveryBlock },
        { "Stereo1000HostBypass", 2, 1000, Settings::hostBypass },
    };

    std::unique_ptr<juce::AudioPluginInstance> createPreparedInstance (int numChannels)
    {
        juce::String error;
        auto plugin = createHostedInstance (sampleRate, preparedBlockSize, error);
        EXPECT_NE (plugin, nullptr) << error;
        if (plugin == nullptr)
            return nullptr;

        const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        EXPECT_TRUE (plugin->setBusesLayout (layout));

        plugin->prepareToPlay (sampleRate, preparedBlockSize);
        EXPECT_EQ (plugin->getTotalNumInputChannels(), numChannels);
        return plugin;
    }

    /** Music-like input loud enough for the dynamics stages to act. */
    juce::AudioBuffer<float> makeInput (int numChannels, int numSamples)
    {
        juce::AudioBuffer<float> input (numChannels, numSamples);
        juce::Random random (1234);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
            {
                const auto t = (float) i / (float) sampleRate;
                const auto envelope = 0.5f + 0.5f * std::sin (2.0f * juce::MathConstants<float>::pi * 3.0f * t);
                const auto tone = 0.6f * std::sin (2.0f * juce::MathConstants<float>::pi * (110.0f + 30.0f * (float) channel) * t)
                                  + 0.2f * std::sin (2.0f * juce::MathConstants<float>::pi * 1870.0f * t);
                input.setSample (channel, i, envelope * tone + 0.05f * (random.nextFloat() - 0.5f));
            }

        return input;
    }

    void applySettings (juce::AudioPluginInstance& plugin, Settings settings, int hostBlock)
    {
        if (settings != Settings::rampingEveryBlock)
            return;

        // Input gain, pedal amount, delay and mix: smoothed values with 20-23 ms ramps.
        const auto& parameters = plugin.getParameters();
        const auto step = (float) (hostBlock % 3) / 3.0f;
        parameters[1]->setValue (0.3f + 0.5f * step);
        parameters[4]->setValue (0.9f - 0.6f * step);
        parameters[12]->setValue (0.2f + 0.7f * step);
        parameters[13]->setValue (0.4f + 0.5f * step);
    }

    /** Runs `audio` through the plug-in in host blocks of hostBlockSize, each handed over in
        calls of at most maxCallSize samples. */
    void process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& audio, int hostBlockSize,
        int maxCallSize, Settings settings)
    {
        juce::MidiBuffer midi;

        for (int hostBlock = 0; hostBlock * hostBlockSize < audio.getNumSamples(); ++hostBlock)
        {
            applySettings (plugin, settings, hostBlock);
            const auto hostBlockEnd = std::min (audio.getNumSamples(), (hostBlock + 1) * hostBlockSize);

            for (int start = hostBlock * hostBlockSize; start < hostBlockEnd; start += maxCallSize)
            {
                juce::AudioBuffer<float> call (audio.getArrayOfWritePointers(), audio.getNumChannels(), start,
                    std::min (maxCallSize, hostBlockEnd - start));

                if (settings == Settings::hostBypass)
                    plugin.processBlockBypassed (call, midi);
                else
                    plugin.processBlock (call, midi);
            }
        }
    }

    class LongerBlocks : public ::testing::TestWithParam<LongerBlockCase>
    {
    };
} // namespace

TEST_P (LongerBlocks, GiveThePreparedSizeResultAndLeaveTheHostIntact)
{
    const auto& testCase = GetParam();
    const auto input = makeInput (testCase.numChannels, numHostBlocks * testCase.hostBlockSize);

    auto reference = createPreparedInstance (testCase.numChannels);
    auto longer = createPreparedInstance (testCase.numChannels);
    ASSERT_TRUE (reference != nullptr && longer != nullptr);

    juce::AudioBuffer<float> expected (input), actual (input);
    process (*reference, expected, testCase.hostBlockSize, preparedBlockSize, testCase.settings);
    process (*longer, actual, testCase.hostBlockSize, testCase.hostBlockSize, testCase.settings);

    // Identical calls reach the processor either way; only where values ramp may the float
    // arithmetic differ in the last bits.
    const auto tolerance = testCase.settings == Settings::rampingEveryBlock ? 1.0e-6f : 0.0f;
    int mismatches = 0;

    for (int channel = 0; channel < input.getNumChannels(); ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const auto difference = std::abs (actual.getSample (channel, i) - expected.getSample (channel, i));
            if (!(difference <= tolerance) && mismatches++ < 5)
                ADD_FAILURE() << "channel " << channel << ", sample " << i << ": " << actual.getSample (channel, i)
                              << " instead of " << expected.getSample (channel, i);
        }

    EXPECT_EQ (mismatches, 0);

    // The reference itself must be meaningful: processed at defaults, passed through when bypassed.
    const auto passedThrough = [&]
    {
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            if (std::memcmp (expected.getReadPointer (channel), input.getReadPointer (channel),
                    sizeof (float) * (size_t) input.getNumSamples())
                != 0)
                return false;
        return true;
    }();
    EXPECT_EQ (passedThrough, testCase.settings == Settings::hostBypass);

    // A write outside a buffer shows up at the latest when the instance frees its memory.
    longer->releaseResources();
    longer.reset();
    reference->releaseResources();
    reference.reset();
}

INSTANTIATE_TEST_SUITE_P (HostBlocks, LongerBlocks, ::testing::ValuesIn (longerBlockCases),
    [] (const auto& info)
    { return std::string (info.param.name); });
