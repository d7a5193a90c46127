/*
 * Drives the limiter sample by sample and block by block. It checks instant attack to the
 * threshold, release with each mode's time constant, the amount blend, linked against dual-mono
 * gain, inactive settings, and the hand-over of gain state when the channel mode changes. process
 * takes settings, left and right spans, a release coefficient from releaseCoefficient, the
 * dual-mono blend and the amount. Limiter state carries from call to call, so repeated one-sample
 * calls act as one continuous signal.
 */
#include "engine/dsp/Limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
    constexpr float rate = 48000.0f;
    const float threshold = std::pow (10.0f, -0.0005f); // -0.01 dBFS
    const float ceiling = std::pow (10.0f, -0.00015f); // -0.003 dBFS

    LimiterSettings active()
    {
        LimiterSettings settings;
        settings.active = true;
        return settings;
    }

    float process (Limiter& limiter, float sample, int mode, float amount = 1.0f)
    {
        std::vector<float> block { sample };
        // An empty right span makes the run mono and dual is 1; the mono gain is then read from
        // limiterGainLeft.
        limiter.process (active(), block, {}, Limiter::releaseCoefficient (mode, rate), 1.0f, amount);
        return block[0];
    }
} // namespace

TEST (Limiter, ThresholdAndCeilingSitJustBelowFullScale)
{
    const LimiterSettings settings;
    EXPECT_FLOAT_EQ (settings.threshold, threshold);
    EXPECT_FLOAT_EQ (settings.ceiling, ceiling);
    // Mode 2 is a 10 ms one-pole release (441 samples at 44.1 kHz) and mode 1 is 0.15 s. Mode 0 at
    // a zero rate gives exp(-1 / 0.15), the 0.15 s formula evaluated at a rate of 1.
    EXPECT_FLOAT_EQ (Limiter::releaseCoefficient (2, 44100.0f), std::exp (-1.0f / 441.0f));
    EXPECT_FLOAT_EQ (Limiter::releaseCoefficient (1, 44100.0f), std::exp (-1.0f / (44100.0f * 0.15f)));
    EXPECT_FLOAT_EQ (Limiter::releaseCoefficient (0, 0.0f), std::exp (-1.0f / 0.15f));
}

TEST (Limiter, InstantAttackMeetsTheThresholdThenReleasesWithTheModesTime)
{
    for (const auto& [mode, seconds] : { std::pair { 1, 0.15f }, std::pair { 2, 0.01f } })
    {
        SCOPED_TRACE (mode);
        Limiter limiter;
        limiter.reset();
        // 1.5 is far above the threshold, yet the first output already equals it: the gain falls
        // to threshold / 1.5 ≈ 0.667 within that sample.
        EXPECT_FLOAT_EQ (process (limiter, 1.5f, mode), threshold);

        const auto reduced = limiter.limiterGainLeft;
        EXPECT_FLOAT_EQ (reduced, threshold / 1.5f);

        // Mode 1 releases over 7200 samples and mode 2 over 480. After that many quiet samples,
        // the remaining reduction 1 - gain must have shrunk to e^-1 of its starting size.
        const auto releaseSamples = (int) std::lround (seconds * rate);
        for (int i = 0; i < releaseSamples; ++i)
        {
            const auto out = process (limiter, 0.1f, mode);
            // 0.1 stays under the threshold, so each output is the input times the gain the
            // limiter holds after that sample.
            ASSERT_FLOAT_EQ (out, 0.1f * limiter.limiterGainLeft);
        }
        EXPECT_NEAR ((1.0f - limiter.limiterGainLeft) / (1.0f - reduced), std::exp (-1.0f), 1.0e-3f);
    }
}

TEST (Limiter, AmountBlendsTheLimitedAndTheUnlimitedSignal)
{
    Limiter limiter;
    const auto out = process (limiter, 1.5f, 1, 0.5f);
    // With amount 0.5 the output is the mean of the dry 1.5 and the limited value, which is the
    // threshold.
    EXPECT_FLOAT_EQ (out, 0.5f * (1.5f + threshold));
}

TEST (Limiter, OutputNeverPassesTheThresholdWhateverTheInput)
{
    // The fixed seed keeps the run repeatable. Inputs reach 40 on the left and 4 on the right, up
    // to about 32 dB over the threshold.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> wild (-40.0f, 40.0f);
    std::vector<float> left (4096), right (4096);
    for (size_t i = 0; i < left.size(); ++i)
    {
        left[i] = wild (random);
        right[i] = wild (random) * 0.1f;
    }

    for (const auto dual : { 0.0f, 0.5f, 1.0f })
    {
        Limiter limiter;
        auto l = left, r = right;
        limiter.process (active(), l, r, Limiter::releaseCoefficient (2, rate), dual, 1.0f);
        for (size_t i = 0; i < l.size(); ++i)
        {
            // The relative margin of 1e-6 leaves room for float rounding in the gain product.
            ASSERT_LE (std::fabs (l[i]), threshold * 1.000001f) << i;
            ASSERT_LE (std::fabs (r[i]), threshold * 1.000001f) << i;
        }
    }
}

TEST (Limiter, LinkedReducesBothChannelsDualMonoOnlyTheLoudOne)
{
    for (const auto dual : { 0.0f, 1.0f })
    {
        Limiter limiter;
        std::vector<float> left { 1.5f }, right { 0.5f };
        limiter.process (active(), left, right, Limiter::releaseCoefficient (1, rate), dual, 1.0f);
        EXPECT_FLOAT_EQ (left[0], threshold);
        // Linked (dual 0): the quiet right channel gets the left's reduction, threshold / 1.5.
        // Dual mono (1): 0.5 is under the threshold and passes untouched.
        EXPECT_FLOAT_EQ (right[0], dual == 0.0f ? 0.5f * threshold / 1.5f : 0.5f);
    }
}

TEST (Limiter, InactiveSettingsLeaveTheSignalAlone)
{
    Limiter limiter;
    std::vector<float> block { 3.0f, -2.0f };
    // Default settings leave even samples above full scale as they are, and the gain state stays
    // at 1.
    limiter.process (LimiterSettings {}, block, {}, 0.5f, 1.0f, 1.0f);
    EXPECT_EQ (block[0], 3.0f);
    EXPECT_EQ (block[1], -2.0f);
    EXPECT_EQ (limiter.limiterGainLeft, 1.0f);
}

TEST (Limiter, ChannelModeHandOverPassesTheStrongerReduction)
{
    Limiter limiter;
    limiter.limiterGainLeft = 0.5f;
    limiter.limiterGainRight = 0.8f;
    // Going to linked (false) takes the smaller of the two channel gains, 0.5, which is the
    // stronger reduction.
    limiter.handOverChannelMode (false);
    EXPECT_EQ (limiter.limiterGainLinked, 0.5f);

    limiter.limiterGainLinked = std::numeric_limits<float>::infinity();
    // Going to dual mono (true) copies the linked gain to both channels, and an infinite linked
    // gain arrives as 1, no reduction.
    limiter.handOverChannelMode (true);
    EXPECT_EQ (limiter.limiterGainLeft, 1.0f);
    EXPECT_EQ (limiter.limiterGainRight, 1.0f);
}
