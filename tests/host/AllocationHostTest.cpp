/*
 * Hosts the plug-in and counts the heap calls made inside processBlock, once for each channel
 * layout and block size. Each run prepares the instance and processes four unmeasured warm-up
 * blocks. It then measures 64 blocks, first setting every parameter except bypass when the case
 * asks for automation. The last output must be finite.
 */
#include "HeapCallCounter.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
    struct LayoutCase
    {
        const char* name;
        int numChannels;
        int blockSize;
        bool automateEveryBlock;
        // Samples per processing call when the host sends more than it prepared for; 0: blockSize.
        int hostBlockSize = 0;
    };

    const LayoutCase layoutCases[] {
        { "Mono", 1, 512, false },
        { "Stereo", 2, 512, false },
        { "StereoSmallBlocks", 2, 32, false },
        // Host automation reaches the processor's parameter listeners on the audio thread.
        { "MonoAutomatedEveryBlock", 1, 512, true },
        { "StereoAutomatedEveryBlock", 2, 64, true },
        // Blocks longer than prepared are processed in prepared-size pieces.
        { "MonoLongerThanPrepared", 1, 256, false, 1024 },
        { "StereoLongerThanPreparedAutomated", 2, 256, true, 1000 },
    };

    class AudioThreadHeap : public ::testing::TestWithParam<LayoutCase>
    {
    };
} // namespace

TEST_P (AudioThreadHeap, ProcessingMakesNoHeapCalls)
{
    // Where the counter cannot see the plug-in's heap calls, the test is skipped instead of
    // passing.
    if (!HeapCallCounter::isAvailable())
        GTEST_SKIP() << "the plug-in's heap calls cannot be seen on this platform";

    const auto& layoutCase = GetParam();
    constexpr double sampleRate = 48000.0;

    juce::String error;
    auto plugin = createHostedInstance (sampleRate, layoutCase.blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto set = juce::AudioChannelSet::canonicalChannelSet (layoutCase.numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    ASSERT_TRUE (plugin->setBusesLayout (layout));

    plugin->prepareToPlay (sampleRate, layoutCase.blockSize);
    ASSERT_EQ (plugin->getTotalNumInputChannels(), layoutCase.numChannels);

    const auto hostBlockSize = layoutCase.hostBlockSize > 0 ? layoutCase.hostBlockSize : layoutCase.blockSize;
    juce::AudioBuffer<float> buffer (layoutCase.numChannels, hostBlockSize);
    juce::MidiBuffer midi;
    auto fill = [&] (int block)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, 0.3f * std::sin (0.02f * (float) (block * hostBlockSize + i + 11 * channel)));
    };

    // The first blocks may settle lazily created state in the host; only steady state counts.
    for (int block = 0; block < 4; ++block)
    {
        fill (block);
        plugin->processBlock (buffer, midi);
    }

    constexpr int numBlocks = 64;
    long heapCalls = 0;

    for (int block = 0; block < numBlocks; ++block)
    {
        fill (block);

        if (layoutCase.automateEveryBlock)
            for (auto* parameter : plugin->getParameters())
                if (parameter != plugin->getBypassParameter())
                    parameter->setValue ((float) (block % 7) / 7.0f);

        // Built after the automation, so only the heap calls made inside processBlock are counted.
        const HeapCallCounter counter;
        plugin->processBlock (buffer, midi);
        heapCalls += counter.calls();
    }

    EXPECT_EQ (heapCalls, 0) << (double) heapCalls / numBlocks << " heap calls per block";

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));

    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Layouts, AudioThreadHeap, ::testing::ValuesIn (layoutCases),
    [] (const auto& info)
    { return std::string (info.param.name); });
