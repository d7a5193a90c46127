/*
 * Each test builds fresh processors through makeProcessor, feeds them signals from sine, programme
 * or makeSignal with runInBlocks, and judges the result by RMS level, by exact bit pattern, or
 * against meter and peak state read through TrimbelAudioProcessorTestAccess. The groups cover
 * filter cutoff and placement, the phase delay and polarity ramp, bypass and mix, host block
 * splitting, non-finite input, state restore, and metering driven by blocks, the timer and the
 * play head. Settings passed to makeProcessor's configure are in place before prepareToPlay, while
 * setParameter calls after it act on a prepared, running chain.
 */
#include "tests/support/ProcessorHarness.h"

#include "engine/dsp/LevelMeter.h"
#include "engine/params/ParameterIds.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

// The processor's block processing as a host drives it: parameters set through the parameter
// tree, audio through processBlock.

namespace
{
    using namespace ParameterIds;

    // Default sample rate for the helpers; programme always uses it, even when the processor runs
    // at another rate.
    constexpr double rate = 48000.0;
    constexpr double twoPi = 6.283185307179586;

    // configure runs on the unprepared processor, so its settings are already present when
    // prepareToPlay runs. Settings made on the returned processor reach a prepared chain instead.
    std::unique_ptr<TrimbelAudioProcessor> makeProcessor (double sampleRate, int blockSize,
        const std::function<void (TrimbelAudioProcessor&)>& configure = {})
    {
        auto processor = std::make_unique<TrimbelAudioProcessor>();
        if (configure)
            configure (*processor);
        // Sets the values getSampleRate and getBlockSize report before prepareToPlay, in the same
        // order a host uses.
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        return processor;
    }

    // Channel c is shifted by 0.3 rad per channel, so the channels differ. For example, 1000 Hz at
    // 48 kHz repeats every 48 samples.
    juce::AudioBuffer<float> sine (int channels, int samples, double hz, float amplitude, double sampleRate = rate)
    {
        return makeSignal (channels, samples, [=] (int c, int i)
            { return amplitude * (float) std::sin (twoPi * hz * i / sampleRate + 0.3 * c); });
    }

    // Gaussian noise with a standard deviation of 0.15, plus a 0.3 sine at 80 Hz on channel 0 and
    // 110 Hz on channel 1. The generator advances in makeSignal's visiting order, so equal seeds
    // give equal buffers. Two processors fed the same seed see the same samples.
    juce::AudioBuffer<float> programme (int channels, int samples, unsigned seed = 5)
    {
        std::mt19937 random (seed);
        std::normal_distribution<float> noise (0.0f, 0.15f);
        return makeSignal (channels, samples, [&] (int c, int i)
            { return noise (random) + 0.3f * (float) std::sin (twoPi * (80.0 + 30.0 * c) * i / rate); });
    }

    // RMS of one channel from sample `from` to the end, which skips the settling at the start.
    // `from` must be below the sample count, or the division is by zero.
    float rms (const juce::AudioBuffer<float>& buffer, int channel, int from)
    {
        double sum = 0.0;
        for (int i = from; i < buffer.getNumSamples(); ++i)
            sum += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
        // Sums are kept in double so that tens of thousands of small squares do not lose
        // precision.
        return (float) std::sqrt (sum / (buffer.getNumSamples() - from));
    }

    // Compares raw bit patterns, so -0.0 against 0.0, or a changed subnormal, counts as a
    // difference, where float == would not. Only a's channel and sample counts are walked, so b
    // must be at least as large.
    bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
    {
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = from; i < a.getNumSamples(); ++i)
                if (std::bit_cast<std::uint32_t> (a.getSample (c, i)) != std::bit_cast<std::uint32_t> (b.getSample (c, i)))
                    return false;
        return true;
    }

    // Reports no position at all when hasPosition is false. Otherwise it reports only the playing
    // and recording flags.
    class TestPlayHead : public juce::AudioPlayHead
    {
    public:
        juce::Optional<PositionInfo> getPosition() const override
        {
            if (!hasPosition)
                return {};

            PositionInfo info;
            info.setIsPlaying (playing);
            info.setIsRecording (recording);
            return info;
        }

        // Public so a test can change what the head reports between blocks.
        bool hasPosition = true, playing = false, recording = false;
    };
} // namespace

//==================================================================================================
TEST (ProcessorFilters, HpfAndLpfAreThreeDecibelsDownAtTheirCutoffsBeforeAndAfterThePedal)
{
    // cutoff serves as both the test tone's frequency and the filter setting. placement is the
    // filterButton value: 0 places the filters before the pedal, 1 after it.
    struct Case
    {
        const char* name;
        const char* parameter;
        float cutoff;
        float placement;
    };

    // A quiet tone leaves the compressor and the saturation linear, so the filter's effect is the
    // level ratio with and without it.
    for (const auto& c : { Case { "hpf pre", hpfHz, 1000.0f, 0.0f }, Case { "hpf post", hpfHz, 1000.0f, 1.0f },
             Case { "lpf pre", lpfHz, 1000.0f, 0.0f }, Case { "lpf post", lpfHz, 3000.0f, 1.0f },
             Case { "hpf low", hpfHz, 60.0f, 0.0f } })
    {
        SCOPED_TRACE (c.name);
        // A fresh processor per call, so the filtered and unfiltered runs start from identical
        // state.
        const auto level = [&] (bool filtered)
        {
            auto processor = makeProcessor (rate, 512, [&] (TrimbelAudioProcessor& p)
                {
                setParameter (p, divuPedalSensitivity, 0.0f);
                setParameter (p, filterButton, c.placement);
                if (filtered)
                    setParameter (p, c.parameter, c.cutoff); });
            // One second at 48 kHz. Only the second half is measured, after the filter has
            // settled.
            const auto out = runInBlocks (*processor, sine (2, 48000, c.cutoff, 0.01f), 512);
            return rms (out, 0, 24000);
        };

        // A ratio of 1/sqrt(2) gives 20·log10(0.7071) = -3.01 dB. The tolerance is 0.05 dB.
        EXPECT_NEAR (20.0f * std::log10 (level (true) / level (false)), -3.01f, 0.05f);
    }
}

TEST (ProcessorFilters, PreFiltersShapeWhatThePedalHearsPostFiltersOnlyItsOutput)
{
    // Loud bass with a quiet 2 kHz tone and a 500 Hz high-pass: before the pedal the bass never
    // reaches the compressor, so the tone keeps its level; after it, the bass pumps the tone down.
    const auto input = makeSignal (2, 48000, [] (int, int i)
        { return 0.8f * (float) std::sin (twoPi * 50.0 * i / rate) + 0.01f * (float) std::sin (twoPi * 2000.0 * i / rate); });

    // In both placements the 500 Hz high-pass acts on what reaches the output. The difference
    // between them therefore comes from what the compressor heard.
    const auto toneLevel = [&] (float placement)
    {
        auto processor = makeProcessor (rate, 512, [&] (TrimbelAudioProcessor& p)
            {
            setParameter (p, hpfHz, 500.0f);
            setParameter (p, filterButton, placement); });
        return rms (runInBlocks (*processor, input, 512), 0, 24000);
    };

    // The pre placement must keep more than twice the tone level of the post placement, that is,
    // more than about 6 dB less pumping.
    EXPECT_GT (toneLevel (0.0f), 2.0f * toneLevel (1.0f));
}

//==================================================================================================
TEST (ProcessorPhase, SixMillisecondsDelayTheWetSignalByTheRatesSamples)
{
    // 288 samples at 48 kHz; at 8 kHz the chain keeps running at 8 kHz, so 48 samples.
    for (const auto& [sampleRate, expected] : { std::pair { 48000.0, 288 }, std::pair { 8000.0, 48 } })
    {
        SCOPED_TRACE (sampleRate);
        // Generated at 48 kHz frequencies even in the 8 kHz case; only the shift matters here.
        const auto input = programme (2, 4096);
        const auto render = [&] (float delayMs)
        {
            auto processor = makeProcessor (sampleRate, 256, [&] (TrimbelAudioProcessor& p)
                { setParameter (p, msDelayForPhase, delayMs); });
            return runInBlocks (*processor, input, 256);
        };

        // 6 ms × 48000 = 288 samples, and 6 ms × 8000 = 48 samples.
        const auto direct = render (0.0f), delayed = render (6.0f);
        float worst = 0.0f;
        // delayed[i] must equal direct[i - expected] from sample `expected` on, an exact
        // whole-sample shift within 1e-6.
        for (int c = 0; c < 2; ++c)
            for (int i = expected; i < input.getNumSamples(); ++i)
                worst = std::max (worst, std::fabs (delayed.getSample (c, i) - direct.getSample (c, i - expected)));
        EXPECT_LT (worst, 1.0e-6f);
        // Confirms the 6 ms setting changed the output at all.
        EXPECT_GT (maxDifference (delayed, direct), 0.01f);
    }
}

TEST (ProcessorPhase, PolarityFlipInvertsTheWetSignalOverFiftyMilliseconds)
{
    const auto input = programme (2, 9600);
    // Both processors are prepared identically with 480-sample blocks. Only flipped receives the
    // polarity change after prepare.
    auto plain = makeProcessor (rate, 480);
    auto flipped = makeProcessor (rate, 480);
    setParameter (*flipped, wetPolarity, 1.0f); // after prepare: ramps over 2400 samples

    const auto a = runInBlocks (*plain, input, 480);
    const auto b = runInBlocks (*flipped, input, 480);

    // Halfway through the ramp the wet signal is silent; after it, inverted.
    EXPECT_LT (std::fabs (b.getSample (0, 1199)), 1.0e-5f);
    // From the ramp's last sample on, a + b must vanish, which means b = -a on both channels.
    float worst = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 2399; i < input.getNumSamples(); ++i)
            worst = std::max (worst, std::fabs (a.getSample (c, i) + b.getSample (c, i)));
    EXPECT_LT (worst, 1.0e-6f);
    // a + b would be near zero at sample 1000 only if the flip had already finished, so this
    // checks that it is a ramp.
    EXPECT_GT (std::fabs (b.getSample (0, 1000) + a.getSample (0, 1000)), 1.0e-3f) << "still ramping";
}

//==================================================================================================
TEST (ProcessorMix, BypassGivesTheInputBitForBitOnceItsFadeHasEnded)
{
    // Odd values included: negative zero, a subnormal and a huge value that overflows the wet path.
    auto input = programme (2, 4800);
    input.setSample (0, 2000, -0.0f);
    input.setSample (1, 2001, 1.0e-40f);
    input.setSample (0, 3000, 3.0e38f);

    // A 12 dB input gain makes the wet path differ clearly from the input.
    auto processor = makeProcessor (rate, 64, [] (TrimbelAudioProcessor& p)
        { setParameter (p, inputGain, 12.0f); });
    // Warms the chain with a different seed so bypass starts from live state. The output itself is
    // not used.
    auto warm = runInBlocks (*processor, programme (2, 4800, 9), 64);
    setParameter (*processor, bypassOn, 1.0f);
    const auto out = runInBlocks (*processor, input, 64);

    // Together with the next check this pins the fade's end. Sample 958 still differs, and every
    // sample from 959 on matches, including the negative zero, the subnormal and the huge value.
    EXPECT_FALSE (bitIdentical (out, input, 958)) << "the 20 ms fade is still running";
    EXPECT_TRUE (bitIdentical (out, input, 959));
}

TEST (ProcessorMix, MixAtZeroGivesTheInputBitForBit)
{
    auto input = programme (2, 4800);
    input.setSample (0, 100, -0.0f);
    input.setSample (1, 101, 1.0e-40f);
    auto processor = makeProcessor (rate, 256, [] (TrimbelAudioProcessor& p)
        {
        // Limiter mode 2 and a 20 dB output gain are set anyway; at mix zero neither may touch the
        // output.
        setParameter (p, globalMix, 0.0f);
        setParameter (p, limiterButton, 2.0f);
        setParameter (p, outputGain, 20.0f); });
    EXPECT_TRUE (bitIdentical (runInBlocks (*processor, input, 256), input));
}

//==================================================================================================
TEST (ProcessorBlocks, AHostBlockLongerThanPreparedEqualsPreparedSizeBlocks)
{
    // Eight host blocks of 1024 against a prepared size of 256.
    const auto input = programme (2, 8192);
    auto whole = makeProcessor (rate, 256);
    auto split = makeProcessor (rate, 256);

    // Both outputs start as copies of the input and are processed in place.
    juce::AudioBuffer<float> outWhole (input), outSplit (input);
    juce::MidiBuffer midi;
    for (int offset = 0; offset < input.getNumSamples(); offset += 1024)
    {
        // Settings that move between host blocks.
        const auto step = (float) (offset / 1024);
        for (auto* p : { whole.get(), split.get() })
        {
            // Output gain steps through 0, 2, …, 14 dB, channel mode alternates between 0 and 1,
            // and the high-pass climbs from 50 to 190 Hz. Both processors receive the same values
            // before each host block.
            setParameter (*p, outputGain, 2.0f * step);
            setParameter (*p, channelMode, (float) ((offset / 1024) % 2));
            setParameter (*p, hpfHz, 50.0f + 20.0f * step);
        }

        // Refers to outWhole's memory at the offset without copying, so processing writes straight
        // into outWhole.
        juce::AudioBuffer<float> block (outWhole.getArrayOfWritePointers(), 2, offset, 1024);
        whole->processBlock (block, midi);

        // The same 1024 samples go to split as four 256-sample calls.
        for (int part = 0; part < 1024; part += 256)
        {
            juce::AudioBuffer<float> quarter (outSplit.getArrayOfWritePointers(), 2, offset + part, 256);
            split->processBlock (quarter, midi);
        }
    }

    // The outputs and both meters must match exactly between one long call and its prepared-size
    // pieces.
    EXPECT_TRUE (bitIdentical (outWhole, outSplit));
    EXPECT_EQ (whole->inputMeterLevel.load(), split->inputMeterLevel.load());
    EXPECT_EQ (whole->outputMeterLevel.load(), split->outputMeterLevel.load());
}

TEST (ProcessorBlocks, EmptyBlocksAndExtraChannelsAreLeftAlone)
{
    auto processor = makeProcessor (rate, 256);
    juce::MidiBuffer midi;

    // A buffer with zero samples must be accepted.
    juce::AudioBuffer<float> empty (2, 0);
    processor->processBlock (empty, midi);

    auto three = programme (3, 256);
    const auto original = three;
    processor->processBlock (three, midi);
    // Channel 2 has no bus, so it must come back unchanged sample for sample.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (three.getSample (2, i), original.getSample (2, i));
    // Channels 0 and 1 were processed, which shows the call did something.
    EXPECT_GT (maxDifference (three, original), 0.0f);
}

//==================================================================================================
TEST (ProcessorInput, NonFiniteSamplesCountAsSilence)
{
    // dirty and clean differ only at the three listed samples, where clean holds 0.
    auto dirty = programme (2, 4800);
    auto clean = dirty;
    for (const auto& [c, i, value] : { std::tuple { 0, 100, std::numeric_limits<float>::quiet_NaN() },
             std::tuple { 1, 1000, std::numeric_limits<float>::infinity() },
             std::tuple { 0, 1001, -std::numeric_limits<float>::infinity() } })
    {
        dirty.setSample (c, i, value);
        clean.setSample (c, i, 0.0f);
    }

    // A high-pass and limiter mode 1 are on, so any non-finite value that got in would be carried
    // forward in their state.
    auto a = makeProcessor (rate, 256, [] (TrimbelAudioProcessor& p)
        { setParameter (p, hpfHz, 100.0f); setParameter (p, limiterButton, 1.0f); });
    auto b = makeProcessor (rate, 256, [] (TrimbelAudioProcessor& p)
        { setParameter (p, hpfHz, 100.0f); setParameter (p, limiterButton, 1.0f); });
    const auto outDirty = runInBlocks (*a, dirty, 256);
    const auto outClean = runInBlocks (*b, clean, 256);

    // Identical output and input meter mean that each non-finite sample acts as a zero, for both
    // processing and metering.
    EXPECT_TRUE (bitIdentical (outDirty, outClean));
    EXPECT_EQ (a->inputMeterLevel.load(), b->inputMeterLevel.load());
}

//==================================================================================================
TEST (ProcessorRestore, WhileAStateIsAppliedAudioPassesAndNoStateMoves)
{
    // Three seeds give three distinct signals.
    const auto before = programme (2, 2048, 1), during = programme (2, 1024, 2), after = programme (2, 4096, 3);
    auto restored = makeProcessor (rate, 256);
    auto untouched = makeProcessor (rate, 256);

    // Both processors reach the same chain state before the restore begins.
    runInBlocks (*restored, before, 256);
    runInBlocks (*untouched, before, 256);

    auto withNaN = during;
    withNaN.setSample (1, 10, std::numeric_limits<float>::quiet_NaN());
    // Only restored is marked as restoring. The 6 dB input gain is set while the flag is on.
    TrimbelAudioProcessorTestAccess::setRestoreInProgress (*restored, true);
    setParameter (*restored, inputGain, 6.0f);

    // The meters keep moving on the unchanged audio, the input meter after the new input gain.
    const auto gain = std::pow (10.0f, restored->rawParameters[rawInputGain]->load() / 20.0f);
    auto expectedPeak = TrimbelAudioProcessorTestAccess::inputPeak (*restored);
    // Audio passes through unchanged, except that the NaN becomes 0.
    auto expected = withNaN;
    expected.setSample (1, 10, 0.0f);
    // Reproduces the meter block by block: getMagnitude takes the peak over all channels for 256
    // samples, scales it by the gain, and holds it with the 48 kHz rate.
    for (int offset = 0; offset < expected.getNumSamples(); offset += 256)
        expectedPeak = LevelMeter::holdPeak (expectedPeak, gain * expected.getMagnitude (offset, 256), rate, 256);

    const auto passed = runInBlocks (*restored, withNaN, 256);
    TrimbelAudioProcessorTestAccess::setRestoreInProgress (*restored, false);

    EXPECT_TRUE (bitIdentical (passed, expected));
    EXPECT_NEAR (TrimbelAudioProcessorTestAccess::inputPeak (*restored), expectedPeak, 1.0e-5f);
    EXPECT_NEAR (restored->inputMeterLevel.load(), LevelMeter::levelForPeak (expectedPeak), 1.0e-5f);

    // Afterwards the chain carries on from where it was, and the new input gain ramps in.
    setParameter (*untouched, inputGain, 6.0f);
    EXPECT_TRUE (bitIdentical (runInBlocks (*restored, after, 256), runInBlocks (*untouched, after, 256)));
}

//==================================================================================================
TEST (ProcessorMeters, BlockPeaksDriveTheMetersWithAPeakHold)
{
    auto processor = makeProcessor (rate, 512);
    juce::MidiBuffer midi;

    // A single full-scale sample on channel 0, at index 100.
    auto loud = makeSignal (2, 512, [] (int c, int i)
        { return c == 0 && i == 100 ? 1.0f : 0.0f; });
    processor->processBlock (loud, midi);
    // A 1.0 peak must show as exactly 1.0 on the input meter.
    EXPECT_EQ (processor->inputMeterLevel.load(), 1.0f);
    const auto outputPeak = TrimbelAudioProcessorTestAccess::outputPeak (*processor);
    EXPECT_GT (outputPeak, 0.0f);
    // The output meter is meterCurve of the output peak in dB, compared exactly.
    EXPECT_EQ (processor->outputMeterLevel.load(), LevelMeter::meterCurve (20.0f * std::log10 (outputPeak)));

    // A silent block releases the held peak by exp (-(512 / 48000) / 0.1) = 0.8988.
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    processor->processBlock (silence, midi);
    const auto held = TrimbelAudioProcessorTestAccess::inputPeak (*processor);
    // The held peak is 1.0 × 0.8988.
    EXPECT_NEAR (held, 0.8988f, 1.0e-4f);
    EXPECT_NEAR (processor->inputMeterLevel.load(), LevelMeter::meterCurve (20.0f * std::log10 (0.8988f)), 1.0e-4f);
}

TEST (ProcessorMeters, TimerLetsTheMetersFallAndClearsActivityWhenBlocksStop)
{
    auto processor = makeProcessor (rate, 512);
    juce::MidiBuffer midi;
    // A 0.5-amplitude sine at 100 Hz marks the processor as active.
    auto loud = sine (2, 512, 100.0, 0.5f);
    processor->processBlock (loud, midi);
    ASSERT_TRUE (processor->audioActive.load());

    // Within 50 ms of a block the audio thread drives the meters and the timer leaves them.
    const auto peak = TrimbelAudioProcessorTestAccess::inputPeak (*processor);
    TrimbelAudioProcessorTestAccess::runTimer (*processor);
    EXPECT_EQ (TrimbelAudioProcessorTestAccess::inputPeak (*processor), peak);
    EXPECT_TRUE (processor->audioActive.load());

    // 0.25 s later: activity is gone and the peaks have fallen by the factor for 0.15 s.
    juce::Thread::sleep (250);
    TrimbelAudioProcessorTestAccess::runTimer (*processor);
    EXPECT_FALSE (processor->audioActive.load());
    EXPECT_NEAR (TrimbelAudioProcessorTestAccess::inputPeak (*processor), peak * std::exp (-1.0f), 1.0e-6f);
    EXPECT_NEAR (processor->inputMeterLevel.load(), LevelMeter::levelForPeak (peak * std::exp (-1.0f)), 1.0e-6f);

    // Peaks that fall below 0.00001 are cleared.
    juce::AudioBuffer<float> faint (2, 512);
    faint.clear();
    faint.setSample (0, 0, 0.000003f);
    auto quiet = makeProcessor (rate, 512);
    quiet->processBlock (faint, midi);
    // Waits past the 50 ms window so that the timer takes over from the audio thread.
    juce::Thread::sleep (250);
    TrimbelAudioProcessorTestAccess::runTimer (*quiet);
    EXPECT_EQ (TrimbelAudioProcessorTestAccess::inputPeak (*quiet), 0.0f);
    EXPECT_EQ (quiet->inputMeterLevel.load(), 0.0f);
    EXPECT_EQ (quiet->outputMeterLevel.load(), 0.0f);
}

TEST (ProcessorMeters, ActivityFollowsTheHostTransport)
{
    auto processor = makeProcessor (rate, 256);
    TestPlayHead head;
    juce::MidiBuffer midi;
    auto block = sine (2, 256, 100.0, 0.5f);

    // `attached` says whether the play head is set at all. `active` is the audioActive value
    // expected after one block.
    struct Case
    {
        bool attached, hasPosition, playing, recording, active;
    };

    // From the table, only a head that reports a position with neither playing nor recording
    // clears activity. A missing position or a missing head counts as active.
    for (const auto& c : { Case { true, true, true, false, true }, Case { true, true, false, false, false },
             Case { true, true, false, true, true }, Case { true, false, false, false, true },
             Case { false, false, false, false, true } })
    {
        head.hasPosition = c.hasPosition;
        head.playing = c.playing;
        head.recording = c.recording;
        // A null play head simulates a host that provides none.
        processor->setPlayHead (c.attached ? &head : nullptr);
        processor->processBlock (block, midi);
        EXPECT_EQ (processor->audioActive.load(), c.active) << c.attached << c.hasPosition << c.playing << c.recording;
    }

    // A stopped host that keeps calling still drives the meters.
    head.hasPosition = true;
    head.playing = false;
    processor->setPlayHead (&head);
    processor->processBlock (block, midi);
    EXPECT_FALSE (processor->audioActive.load());
    EXPECT_GT (processor->inputMeterLevel.load(), 0.5f);
}
