/*
 * Runs the whole signal chain over seeded stereo noise and checks its edges. These are the
 * fallback sample rate and block size, the phase-delay room per rate, the cleaning pass-through
 * used before prepare, recovery after the wet path overflows, bounded output at extreme filter
 * settings, independence from block length, a full restart on prepare, and bit-identical generic
 * and AVX2 copies. The helpers make repeatable noise, cut it into blocks that process changes in
 * place while collecting the largest peaks, and check that every sample is finite and within a
 * bound. Settings go to prepare and again to every process call.
 */
#include "engine/dsp/BlockKernels.h"
#include "engine/dsp/SignalChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
    struct Stereo
    {
        std::vector<float> left, right;
    };

    // Left and right draw alternately from one generator, so the same seed gives the same pair of
    // channels.
    Stereo noise (int samples, float amplitude, unsigned seed)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> value (-amplitude, amplitude);
        Stereo s { std::vector<float> ((size_t) samples), std::vector<float> ((size_t) samples) };
        for (int i = 0; i < samples; ++i)
        {
            s.left[(size_t) i] = value (random);
            s.right[(size_t) i] = value (random);
        }
        return s;
    }

    BlockPeaks run (SignalChain& chain, const ChainSettings& settings, Stereo& signal, int blockSize)
    {
        BlockPeaks peaks;
        for (size_t offset = 0; offset < signal.left.size(); offset += (size_t) blockSize)
        {
            // The last block takes whatever is left, so a length that does not divide the signal
            // ends with a short block: 3000 samples in blocks of 7 end with 4.
            const auto count = std::min ((size_t) blockSize, signal.left.size() - offset);
            const auto p = chain.process (settings, std::span (signal.left).subspan (offset, count),
                std::span (signal.right).subspan (offset, count));
            // The peaks are the maxima over all blocks, one each for input and output.
            peaks.input = std::max (peaks.input, p.input);
            peaks.output = std::max (peaks.output, p.output);
        }
        return peaks;
    }

    bool allFinite (const Stereo& s, float bound)
    {
        for (size_t i = 0; i < s.left.size(); ++i)
            if (!(std::fabs (s.left[i]) <= bound && std::fabs (s.right[i]) <= bound))
                return false;
        return true;
    }
} // namespace

TEST (SignalChain, WorkingRateAndBlockSizeRules)
{
    // Rates of 8000 Hz and up are kept, and anything lower, zero, negative, NaN or infinite
    // becomes 44100. Block sizes of zero or less become 64.
    EXPECT_EQ (SignalChain::workingRate (48000.0), 48000.0);
    EXPECT_EQ (SignalChain::workingRate (8000.0), 8000.0);
    EXPECT_EQ (SignalChain::workingRate (7999.0), 44100.0);
    EXPECT_EQ (SignalChain::workingRate (0.0), 44100.0);
    EXPECT_EQ (SignalChain::workingRate (-48000.0), 44100.0);
    EXPECT_EQ (SignalChain::workingRate (std::numeric_limits<double>::quiet_NaN()), 44100.0);
    EXPECT_EQ (SignalChain::workingRate (std::numeric_limits<double>::infinity()), 44100.0);
    EXPECT_EQ (SignalChain::workingBlockSize (512), 512);
    EXPECT_EQ (SignalChain::workingBlockSize (0), 64);
    EXPECT_EQ (SignalChain::workingBlockSize (-5), 64);
}

TEST (SignalChain, PhaseDelayRoomIsSixMillisecondsAtTheRate)
{
    struct Case
    {
        double rate;
        int maxDelay;
    };

    // 6 ms gives 288 samples at 48 kHz, 264.6 becoming 265 at 44.1 kHz, 48 at 8 kHz and 1152 at
    // 192 kHz. A zero rate works at 44.1 kHz and also gets 265, and 2 MHz, which would need 12000,
    // is held at 8192.
    for (const auto& c : { Case { 48000.0, 288 }, Case { 44100.0, 265 }, Case { 8000.0, 48 }, Case { 192000.0, 1152 },
             Case { 0.0, 265 }, Case { 2.0e6, 8192 } })
    {
        SignalChain chain;
        chain.prepare (c.rate, 256, {});
        EXPECT_EQ (chain.getMaxDelaySamples(), c.maxDelay) << c.rate;
        EXPECT_EQ (chain.getSampleRate(), SignalChain::workingRate (c.rate));
    }
}

TEST (SignalChain, PassThroughCleansNonFiniteSamplesAndReportsPeaks)
{
    std::vector<float> left { 0.5f, std::numeric_limits<float>::quiet_NaN(), -0.25f };
    std::vector<float> right { std::numeric_limits<float>::infinity(), -0.75f, 0.0f };
    // passThrough zeroes NaN and infinities in place. Its first argument is a dB gain applied only
    // to the reported input peak: the largest finite magnitude, 0.75, is reported as 0.75 ×
    // 10^(6/20) ≈ 1.496, while the output peak and the samples stay unscaled.
    const auto peaks = SignalChain::passThrough (6.0f, left, right);

    EXPECT_EQ (left, (std::vector<float> { 0.5f, 0.0f, -0.25f }));
    EXPECT_EQ (right, (std::vector<float> { 0.0f, -0.75f, 0.0f }));
    EXPECT_FLOAT_EQ (peaks.input, 0.75f * std::pow (10.0f, 6.0f / 20.0f));
    EXPECT_FLOAT_EQ (peaks.output, 0.75f);
}

TEST (SignalChain, ProcessingBeforePrepareOnlyPassesThrough)
{
    SignalChain chain;
    std::vector<float> left { 0.5f, std::numeric_limits<float>::quiet_NaN() };
    // With default settings and an empty right span, the unprepared chain still zeroes the NaN.
    chain.process ({}, left, {});
    EXPECT_EQ (left, (std::vector<float> { 0.5f, 0.0f }));
}

TEST (SignalChain, AWetSignalThatOverflowsGivesTheDrySampleAndDoesNotStick)
{
    ChainSettings settings;
    settings.inputGainDb = 30.0f;
    settings.outputGainDb = 30.0f;
    settings.lpfHz = 1000.0f; // an active filter that the overflow would poison

    SignalChain chain;
    chain.prepare (48000.0, 256, settings);

    auto before = noise (4800, 0.5f, 1);
    // A tenth of a second of noise first, so the filter holds state that an overflow could spoil.
    run (chain, settings, before, 256);

    // Finite input that overflows float once the input gain is applied.
    Stereo huge { std::vector<float> (256, 3.0e38f), std::vector<float> (256, -3.0e38f) };
    run (chain, settings, huge, 256);
    // The exact dry samples come back, not the overflowed wet ones.
    for (size_t i = 0; i < 256; ++i)
    {
        ASSERT_EQ (huge.left[i], 3.0e38f);
        ASSERT_EQ (huge.right[i], -3.0e38f);
    }

    // The failed wet path was reset: the chain now sounds exactly like a freshly prepared one.
    SignalChain fresh;
    fresh.prepare (48000.0, 256, settings);
    auto after = noise (4800, 0.5f, 2), expected = after;
    // Bit-exact equality with a new chain shows that every part of the wet path's state was
    // restarted, not just the filter.
    run (chain, settings, after, 256);
    run (fresh, settings, expected, 256);
    EXPECT_TRUE (allFinite (after, 64.0f));
    EXPECT_EQ (after.left, expected.left);
    EXPECT_EQ (after.right, expected.right);
}

TEST (SignalChain, StaysFiniteAndBoundedAtEveryRateAndExtremeFilterSetting)
{
    struct Extreme
    {
        const char* name;
        float hpf, lpf;
        bool post;
    };

    const Extreme extremes[] {
        { "hpf top", 20000.0f, 20001.0f, false },
        { "hpf top post", 20000.0f, 20001.0f, true },
        { "lpf bottom", 0.0f, 10.0f, false },
        { "both at the top", 20000.0f, 20000.0f, true },
        { "hpf just on, lpf just on", 10.4f, 19999.6f, false },
        { "crossed", 15000.0f, 50.0f, true },
    };

    // Seven rates from 8 kHz to 384 kHz, each with every extreme. 30 dB of input and output gain,
    // 16 dB of pedal output and full-scale noise push the chain hard, yet every sample must stay
    // finite and within ±64.
    for (const auto rate : { 8000.0, 11025.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
    {
        for (const auto& extreme : extremes)
        {
            SCOPED_TRACE (std::to_string (rate) + " " + extreme.name);
            ChainSettings settings;
            settings.inputGainDb = 30.0f;
            settings.outputGainDb = 30.0f;
            settings.pedalOutputDb = 16.0f;
            settings.sensitivity = 0.0f;
            settings.hpfHz = extreme.hpf;
            settings.lpfHz = extreme.lpf;
            settings.postPedal = extreme.post;

            SignalChain chain;
            chain.prepare (rate, 512, settings);

            // Alternate with the opposite extremes so the cut-offs also sweep through the range.
            for (int round = 0; round < 6; ++round)
            {
                auto flipped = settings;
                // Odd rounds jump to the opposite corner. A high cut-off drops to the bottom (10.5
                // Hz high-pass, 10 Hz low-pass), a low one rises to 20 kHz, and the filter
                // placement flips; even rounds return to the extreme.
                if (round % 2 == 1)
                {
                    flipped.hpfHz = extreme.hpf > 100.0f ? 10.5f : 20000.0f;
                    flipped.lpfHz = extreme.lpf > 100.0f ? 10.0f : 20000.0f;
                    flipped.postPedal = !extreme.post;
                }

                // Each round uses its own seed, while the chain keeps its state from round to
                // round.
                auto signal = noise (4096, 1.0f, (unsigned) round);
                run (chain, flipped, signal, 512);
                ASSERT_TRUE (allFinite (signal, 64.0f)) << "round " << round;
            }
        }
    }
}

TEST (SignalChain, BlocksOfAnyLengthGiveTheSameResult)
{
    ChainSettings settings;
    settings.hpfHz = 90.0f;
    settings.limiterMode = 2;
    settings.outputGainDb = 9.0f;
    settings.delayMs = 1.3f;

    // The reference runs one sample per block, the finest split possible.
    const auto reference = [&]
    {
        SignalChain chain;
        chain.prepare (44100.0, 1, settings);
        auto signal = noise (3000, 0.8f, 9);
        run (chain, settings, signal, 1);
        return signal;
    }();

    // 7 leaves a 4-sample tail, 256 leaves 184, 300 divides evenly and 3000 is a single block.
    // Each must match the reference exactly, so no stage may depend on where blocks begin.
    for (const auto blockSize : { 7, 256, 300, 3000 })
    {
        SignalChain chain;
        chain.prepare (44100.0, blockSize, settings);
        auto signal = noise (3000, 0.8f, 9);
        run (chain, settings, signal, blockSize);
        EXPECT_EQ (signal.left, reference.left) << blockSize;
        EXPECT_EQ (signal.right, reference.right) << blockSize;
    }
}

TEST (SignalChain, PreparingAgainStartsFromTheNewSettingsEvenWhenTheBlocksSettingsStayTheSame)
{
    ChainSettings settings;
    settings.inputGainDb = 6.0f;
    settings.hpfHz = 120.0f;
    settings.limiterMode = 2;
    settings.dualMono = true;

    ChainSettings prepared;
    prepared.outputGainDb = -12.0f;
    prepared.mix = 0.3f;

    // One chain has run with the block settings before it is prepared again; the other is new.
    SignalChain reused, fresh;
    reused.prepare (48000.0, 64, settings);
    auto before = noise (640, 0.5f, 3);
    run (reused, settings, before, 64);

    // After the second prepare, both chains start from prepared and then get the same block
    // settings, so their outputs must match bit for bit. The reused chain has already seen exactly
    // these block settings, so they must still be applied even though they have not changed since
    // before the prepare.
    reused.prepare (48000.0, 64, prepared);
    fresh.prepare (48000.0, 64, prepared);

    auto a = noise (4096, 0.5f, 4), b = a;
    run (reused, settings, a, 64);
    run (fresh, settings, b, 64);
    EXPECT_EQ (a.left, b.left);
    EXPECT_EQ (a.right, b.right);
}

TEST (SignalChain, TheAvx2CopyGivesTheSameBitsAsTheGenericOne)
{
    if (!BlockKernels::usesAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";

    ChainSettings working;
    working.hpfHz = 80.0f;
    working.lpfHz = 12000.0f;
    working.limiterMode = 2;
    working.sensitivity = 8.0f;

    ChainSettings everything { 6.0f, -3.0f, 9.0f, 80.0f, 4.0f, 0.6f, 2.5f, 120.0f, 9000.0f, 1, true, true, true, false };
    auto bypassed = everything;
    bypassed.bypass = true;

    struct Scenario
    {
        const char* name;
        ChainSettings first, second;
        bool stereo;
        int blockSize;
    };

    // Each run switches settings halfway, so every stage runs both at rest and while ramping.
    const Scenario scenarios[] {
        { "defaults to working chain", {}, working, true, 64 },
        { "working chain to every setting moved", working, everything, true, 512 },
        { "every setting moved to bypass", everything, bypassed, true, 37 },
        { "mono, defaults to every setting moved", {}, everything, false, 64 },
    };

    // Each scenario is rendered twice from the same seed, once held to the generic copy and once
    // free to use AVX2; a block size of 37 gives blocks that are not a multiple of 8 floats.
    for (const auto& scenario : scenarios)
    {
        const auto render = [&] (bool genericOnly)
        {
            SignalChain chain;
            chain.useGenericCopyOnly (genericOnly);
            chain.prepare (48000.0, scenario.blockSize, scenario.first);
            auto signal = noise (9600, 0.9f, 21);
            if (!scenario.stereo)
                signal.right.clear();

            for (size_t offset = 0; offset < signal.left.size(); offset += (size_t) scenario.blockSize)
            {
                const auto count = std::min ((size_t) scenario.blockSize, signal.left.size() - offset);
                // In mono the right vector is emptied and an empty span is passed.
                const auto right = scenario.stereo ? std::span (signal.right).subspan (offset, count) : std::span<float>();
                // A block that starts before sample 4800 runs entirely with the first settings, so
                // with blocks of 37 the block from 4773 straddles the midpoint.
                chain.process (offset < signal.left.size() / 2 ? scenario.first : scenario.second,
                    std::span (signal.left).subspan (offset, count), right);
            }
            return signal;
        };

        const auto generic = render (true), wide = render (false);
        // memcmp compares raw bytes, so a different zero sign or NaN payload is a mismatch; sizes
        // are checked first, and the emptied mono right channels compare equal.
        const auto sameBits = [] (const std::vector<float>& a, const std::vector<float>& b)
        { return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0; };

        EXPECT_TRUE (sameBits (generic.left, wide.left)) << scenario.name;
        EXPECT_TRUE (sameBits (generic.right, wide.right)) << scenario.name;
    }
}
