/*
 * Each scenario prepares a processor and a ReferenceChain from the same values, then feeds both
 * identical blocks of a deterministic signal. At every segment the Values go in through the
 * parameters and are read back as the processor stores them, and only those read-back values reach
 * the reference, so both sides use the same snapped settings. The largest sample difference over
 * the whole run must stay below 1e-5. The output must also exceed 0.1 somewhere, so two silent
 * renderings cannot pass. Scenarios cover the defaults, factory presets, a sequence of moving
 * settings at several rates, block sizes and channel counts, and single switches from a settled
 * state.
 */
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ReferenceChain.h"

#include "engine/params/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// The processor's output against an independent per-sample rendering of the chain, built from the
// framework's filters, delay line and smoothers and the C library's tanh and cube root. Settings
// change between segments, so the ramps, the filter fades, the channel-mode hand-over and the
// limiter modes are all compared while they move.

namespace
{
    using Values = ReferenceChain::Values;

    // values are held for `blocks` consecutive blocks of the scenario's block size.
    struct Segment
    {
        Values values;
        int blocks;
    };

    struct Scenario
    {
        const char* name;
        double rate;
        int blockSize;
        int channels;
        std::vector<Segment> segments;
    };

    // Takes v by value and returns the changed copy, so the base it came from stays as it was.
    Values with (Values v, const std::function<void (Values&)>& change)
    {
        change (v);
        return v;
    }

    // Sets all fourteen parameters each time, including unchanged ones. Integer modes and flags
    // are passed as floats, with flags as 0 or 1.
    void apply (TrimbelAudioProcessor& processor, const Values& v)
    {
        using namespace ParameterIds;
        setParameter (processor, inputGain, v.inputGainDb);
        setParameter (processor, outputGain, v.outputGainDb);
        setParameter (processor, divuPedalSensitivity, v.sensitivity);
        setParameter (processor, divuPedalDivu, v.divu);
        setParameter (processor, divuPedalOutput, v.pedalOutputDb);
        setParameter (processor, globalMix, v.mixPercent);
        setParameter (processor, msDelayForPhase, v.delayMs);
        setParameter (processor, hpfHz, v.hpfHz);
        setParameter (processor, lpfHz, v.lpfHz);
        setParameter (processor, limiterButton, (float) v.limiterMode);
        setParameter (processor, channelMode, (float) v.channelMode);
        setParameter (processor, filterButton, (float) v.placement);
        setParameter (processor, wetPolarity, v.polarity ? 1.0f : 0.0f);
        setParameter (processor, bypassOn, v.bypass ? 1.0f : 0.0f);
    }

    // The values as the processor reads them after the parameters snapped them to their ranges.
    Values readBack (const TrimbelAudioProcessor& processor)
    {
        using namespace ParameterIds;
        const auto raw = [&] (RawIndex index)
        { return processor.rawParameters[(size_t) index]->load(); };

        Values v;
        v.inputGainDb = raw (rawInputGain);
        v.outputGainDb = raw (rawOutputGain);
        v.sensitivity = raw (rawSensitivity);
        v.divu = raw (rawDivu);
        v.pedalOutputDb = raw (rawPedalOutput);
        v.mixPercent = raw (rawMix);
        v.delayMs = raw (rawDelay);
        v.hpfHz = raw (rawHpf);
        v.lpfHz = raw (rawLpf);
        v.limiterMode = (int) std::lround (raw (rawLimiter));
        v.channelMode = (int) std::lround (raw (rawChannelMode));
        v.placement = (int) std::lround (raw (rawFilterPlacement));
        v.polarity = raw (rawPolarity) > 0.5f;
        v.bypass = raw (rawBypass) > 0.5f;
        return v;
    }

    // Programme with transients loud enough to drive the compressor and the limiter.
    float programme (int channel, int i, double rate)
    {
        const auto t = (double) i / rate;
        const auto burst = std::fmod (t, 0.125) < 0.01 ? 1.2 : 0.35;
        const auto tone = std::sin (2.0 * juce::MathConstants<double>::pi * (97.0 + 40.0 * channel) * t) + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 2211.0 * t + channel);
        return (float) (burst * tone * (channel == 0 ? 1.0 : 0.7));
    }

    Values neutral()
    {
        return {};
    }

    // Every segment starts from base, not from the previous segment, so a field left out returns
    // to base's value. limiterMode, for example, falls back to base's value in segments that do
    // not set it. The segments add up to 90 blocks.
    std::vector<Segment> movingSettings()
    {
        const auto base = with (neutral(), [] (Values& v)
            { v.sensitivity = 7.0f; v.divu = 30.0f; v.hpfHz = 80.0f; v.lpfHz = 9000.0f; });
        return {
            { base, 6 },
            { with (base, [] (Values& v)
                  { v.inputGainDb = 6.0f; v.outputGainDb = 4.0f; v.limiterMode = 1; }),
                8 },
            { with (base, [] (Values& v)
                  { v.inputGainDb = 6.0f; v.outputGainDb = 4.0f; v.limiterMode = 2; v.channelMode = 1; }),
                8 },
            { with (base, [] (Values& v)
                  { v.outputGainDb = 4.0f; v.limiterMode = 1; v.channelMode = 0; v.divu = 85.0f; }),
                8 },
            { with (base, [] (Values& v)
                  { v.placement = 1; v.hpfHz = 0.0f; v.lpfHz = 3000.0f; v.pedalOutputDb = -4.0f; }),
                8 },
            { with (base, [] (Values& v)
                  { v.placement = 0; v.hpfHz = 300.0f; v.lpfHz = 20001.0f; v.delayMs = 2.5f; }),
                8 },
            { with (base, [] (Values& v)
                  { v.polarity = true; v.delayMs = 0.4f; v.mixPercent = 60.0f; }),
                10 },
            { with (base, [] (Values& v)
                  { v.bypass = true; v.limiterMode = 0; }),
                8 },
            { with (base, [] (Values& v)
                  { v.bypass = false; v.sensitivity = 10.0f; v.divu = 100.0f; v.channelMode = 1; }),
                10 },
            { with (base, [] (Values& v)
                  { v.limiterMode = 2; v.outputGainDb = 12.0f; v.channelMode = 0; }),
                10 },
            { with (base, [] (Values& v)
                  { v.limiterMode = 0; v.mixPercent = 0.0f; }),
                6 },
        };
    }

    // Returns one 40-block segment. Channel mode, polarity and bypass keep their Values defaults.
    std::vector<Segment> factoryPreset (float in, float out, float sens, float divu, float pedal, float mix,
        float hpf, float lpf, int limiter, int placement, float delay)
    {
        Values v;
        v.inputGainDb = in;
        v.outputGainDb = out;
        v.sensitivity = sens;
        v.divu = divu;
        v.pedalOutputDb = pedal;
        v.mixPercent = mix;
        v.hpfHz = hpf;
        v.lpfHz = lpf;
        v.limiterMode = limiter;
        v.placement = placement;
        v.delayMs = delay;
        return { { v, 40 } };
    }

    // The fades of single switches, each from a settled state.
    std::vector<Segment> switchOnce (const std::function<void (Values&)>& first, const std::function<void (Values&)>& second)
    {
        const auto a = with (neutral(), first);
        return { { a, 30 }, { with (a, second), 30 } };
    }

    // The names become test names, so each must be unique and consist of letters and digits only.
    std::vector<Scenario> scenarios()
    {
        return {
            { "defaults", 48000.0, 256, 2, { { neutral(), 40 } } },
            { "presetDefault", 48000.0, 512, 2, factoryPreset (0, 0, 5, 50, 0, 100, 10, 20000, 0, 0, 0) },
            { "presetPunchyPancakes", 48000.0, 512, 2, factoryPreset (0, 0, 7.5f, 38, 1.5f, 100, 35, 18000, 0, 0, 0) },
            { "presetGlueFactory", 48000.0, 512, 2, factoryPreset (0, -0.5f, 6.2f, 64, -1.5f, 92, 20, 16000, 0, 1, 0) },
            { "presetDrumzillaHug", 44100.0, 512, 2, factoryPreset (0, 0, 8.8f, 28, 2, 100, 45, 19000, 1, 0, 0) },
            { "presetWhisperSmasher", 96000.0, 512, 2, factoryPreset (6, -2, 9.2f, 82, 0.5f, 85, 60, 15000, 1, 1, 0.25f) },
            { "movingStereo48k", 48000.0, 256, 2, movingSettings() },
            { "movingStereo44kOddBlocks", 44100.0, 100, 2, movingSettings() },
            { "movingMono", 48000.0, 256, 1, movingSettings() },
            { "movingStereo8k", 8000.0, 64, 2, movingSettings() },
            { "movingStereo192k", 192000.0, 512, 2, movingSettings() },
            { "placementPreToPost", 48000.0, 128, 2,
                switchOnce ([] (Values& v)
                    { v.hpfHz = 120.0f; v.lpfHz = 4000.0f; },
                    [] (Values& v)
                    { v.placement = 1; }) },
            { "hpfOffFadesAtItsLastCutoff", 48000.0, 128, 2,
                switchOnce ([] (Values& v)
                    { v.hpfHz = 120.0f; },
                    [] (Values& v)
                    { v.hpfHz = 0.0f; }) },
            { "limiterOffAfterSafe", 48000.0, 128, 2,
                switchOnce ([] (Values& v)
                    { v.limiterMode = 1; v.outputGainDb = 10.0f; },
                    [] (Values& v)
                    { v.limiterMode = 0; }) },
            { "dualMonoHandOverWithLimiter", 44100.0, 128, 2,
                switchOnce ([] (Values& v)
                    { v.limiterMode = 2; v.outputGainDb = 10.0f; v.channelMode = 1; v.sensitivity = 9.0f; },
                    [] (Values& v)
                    { v.channelMode = 0; }) },
        };
    }

    class ProcessorAgainstReference : public ::testing::TestWithParam<Scenario>
    {
    };
} // namespace

TEST_P (ProcessorAgainstReference, MatchesThePerSampleRendering)
{
    const auto& scenario = GetParam();
    TrimbelAudioProcessor processor;

    if (scenario.channels == 1)
    {
        TrimbelAudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        ASSERT_TRUE (processor.setBusesLayout (mono));
    }

    // The first segment's values go in before prepare, so the processor starts at the same
    // settings the reference is prepared with.
    apply (processor, scenario.segments.front().values);
    processor.setRateAndBufferSizeDetails (scenario.rate, scenario.blockSize);
    processor.prepareToPlay (scenario.rate, scenario.blockSize);

    ReferenceChain reference;
    // The reference is given the read-back values, not the requested ones.
    reference.prepare (scenario.rate, scenario.blockSize, readBack (processor));

    juce::MidiBuffer midi;
    int position = 0;
    float worst = 0.0f;
    float loudest = 0.0f;

    for (const auto& segment : scenario.segments)
    {
        // At the first segment this repeats the values applied before prepare.
        apply (processor, segment.values);
        const auto values = readBack (processor);

        for (int b = 0; b < segment.blocks; ++b)
        {
            // Generated from the running position, so the signal continues unbroken across blocks
            // and segments.
            auto block = makeSignal (scenario.channels, scenario.blockSize,
                [&] (int c, int i)
                { return programme (c, position + i, scenario.rate); });
            juce::AudioBuffer<float> expected (block);
            // The reference renders in place into the copy of the input. A mono scenario passes a
            // null second channel.
            reference.process (values, expected.getWritePointer (0),
                scenario.channels == 2 ? expected.getWritePointer (1) : nullptr, scenario.blockSize);
            processor.processBlock (block, midi);

            // maxDifference compares the processor's output with the reference block.
            worst = std::max (worst, maxDifference (block, expected));
            // The peak over all channels of the reference output, used for the audibility check.
            loudest = std::max (loudest, expected.getMagnitude (0, scenario.blockSize));
            position += scenario.blockSize;
        }
    }

    EXPECT_LT (worst, 1.0e-5f) << "largest difference from the reference";
    EXPECT_GT (loudest, 0.1f) << "the scenario produced audible output";
}

INSTANTIATE_TEST_SUITE_P (Scenarios, ProcessorAgainstReference, ::testing::ValuesIn (scenarios()),
    [] (const auto& scenarioInfo)
    { return std::string (scenarioInfo.param.name); });
