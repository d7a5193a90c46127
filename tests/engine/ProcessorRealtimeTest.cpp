/*
 * processBlock runs inside a NoAllocScope, which counts heap calls made while it is alive. The
 * parameterised cases vary the sample rate, the prepared and host block sizes, and the bus layout.
 * Each case prepares a processor with a play head that reports playback, then processes random
 * audio with the parameters moved every fourth block. It fails on the first block that touched the
 * heap and checks that the final output is finite. A second test checks the counter itself, and
 * both tests skip when the build has no counter.
 */
#include "tests/support/NoAllocScope.h"
#include "tests/support/ProcessorHarness.h"

#include "engine/params/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

// processBlock allocates nothing, at every rate and block size, while the settings move between
// blocks, in a longer host block than prepared, and on a mono bus.

namespace
{
    using namespace ParameterIds;

    // Every block is processed with the transport reported as playing.
    class PlayingHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setIsPlaying (true);
            return info;
        }
    };

    // Moves every parameter somewhere new, in its own units.
    void moveParameters (TrimbelAudioProcessor& processor, std::mt19937& random)
    {
        // Each ranged parameter gets a normalised value in [0, 1], which setValueNotifyingHost
        // maps into that parameter's range. Parameters that are not ranged are skipped.
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                ranged->setValueNotifyingHost (unit (random));
    }

    struct Case
    {
        double rate;
        int preparedSize, hostSize, channels;
    };

    // Each rate gets six cases: four matching sizes in stereo, a 1000-sample host block against a
    // prepared 256, and a mono case at 250. That makes 30 cases in all.
    std::vector<Case> cases()
    {
        std::vector<Case> all;
        for (const auto rate : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        {
            for (const auto size : { 1, 64, 250, 512 })
                all.push_back ({ rate, size, size, 2 });
            all.push_back ({ rate, 256, 1000, 2 }); // a host block larger than prepared
            all.push_back ({ rate, 250, 250, 1 });
        }
        return all;
    }

    class ProcessBlockRealtime : public ::testing::TestWithParam<Case>
    {
    };
} // namespace

TEST_P (ProcessBlockRealtime, AllocatesNothing)
{
    if (!NoAllocScope::isCounting())
        GTEST_SKIP() << "this build has no heap-call counter";

    const auto& c = GetParam();
    TrimbelAudioProcessor processor;
    // The layout is set before prepare, so the processor is prepared for one channel.
    if (c.channels == 1)
    {
        TrimbelAudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        ASSERT_TRUE (processor.setBusesLayout (mono));
    }

    PlayingHead head;
    processor.setPlayHead (&head);
    processor.setRateAndBufferSizeDetails (c.rate, c.preparedSize);
    processor.prepareToPlay (c.rate, c.preparedSize);

    std::mt19937 random (11);
    std::uniform_real_distribution<float> audio (-1.0f, 1.0f);
    // Allocated outside the guard and reused for every block.
    juce::AudioBuffer<float> buffer (c.channels, c.hostSize);
    juce::MidiBuffer midi;

    // About 0.2 s of audio, with new settings every few blocks so that every ramp moves.
    const auto blocks = std::max (40, (int) (0.2 * c.rate) / c.hostSize);
    NoAllocScope::resetViolations();

    for (int b = 0; b < blocks; ++b)
    {
        // Runs outside the scope, so only processBlock's heap calls are counted.
        if (b % 4 == 0)
            moveParameters (processor, random);

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < c.hostSize; ++i)
                buffer.setSample (ch, i, audio (random));

        {
            // The braces end the guard before the check, so the assertion's own work is not
            // counted.
            NoAllocScope guard;
            processor.processBlock (buffer, midi);
        }

        // Stops at the first block that allocated and reports its index.
        ASSERT_EQ (NoAllocScope::violations(), 0) << "block " << b;
    }

    for (int ch = 0; ch < c.channels; ++ch)
        for (int i = 0; i < c.hostSize; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
}

TEST (NoAllocScope, CountsAllocationsOnlyInsideTheScope)
{
    if (!NoAllocScope::isCounting())
        GTEST_SKIP() << "this build has no heap-call counter";

    NoAllocScope::resetViolations();
    // Allocated before the scope, so it is not counted. It is also freed after the reset at the
    // end.
    auto outside = std::make_unique<int> (1);
    EXPECT_EQ (NoAllocScope::violations(), 0);
    {
        NoAllocScope guard;
        auto inside = std::make_unique<int> (2);
        std::vector<float> grown (100);
    }
    EXPECT_EQ (NoAllocScope::violations(), 4); // two allocations, two releases
    // Leaves the counter at zero for the tests that follow.
    NoAllocScope::resetViolations();
}

// Names read like 48000Hz_256_host1000_stereo. The suffix keeps the mono and stereo 250 cases
// distinct.
INSTANTIATE_TEST_SUITE_P (RatesAndBlockSizes, ProcessBlockRealtime, ::testing::ValuesIn (cases()),
    [] (const auto& caseInfo)
    {
        const auto& c = caseInfo.param;
        return std::to_string ((int) c.rate) + "Hz_" + std::to_string (c.preparedSize) + "_host" + std::to_string (c.hostSize) + (c.channels == 1 ? "_mono" : "_stereo");
    });
