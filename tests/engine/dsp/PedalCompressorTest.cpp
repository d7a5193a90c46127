/*
 * Checks how the pedal compressor turns sensitivity and Divu into threshold, makeup, and attack
 * and release coefficients. It also checks the static 3:1 curve given by gainTarget, how the
 * smoothed gain settles and moves with its time constants, linked and dual-mono stereo, and the
 * hand-over of gain state between channel modes. CompressorSettings::make takes the two controls
 * and a sample rate, and its fields are read back directly. process runs a block in place with a
 * dual-mono blend as its last argument, and the gain reached is read from compGainLeft,
 * compGainRight and compGainLinked.
 */
#include "engine/dsp/PedalCompressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    constexpr float rate = 48000.0f;

    float dbToGain (float db)
    {
        return std::pow (10.0f, db / 20.0f);
    }

    struct SettingsCase
    {
        float sensitivity, divu;
        float thresholdDb, makeupDb, attackMs, releaseMs;
    };

    // Threshold -10 - 30 s (a further 12 (n - 0.5) lower above Divu 50), makeup 3 + 9 s, and the
    // two-piece attack and release times, worked out by hand for each case.
    const SettingsCase settingsCases[] {
        { 0.0f, 50.0f, -10.0f, 3.0f, 3.0f, 180.0f },
        { 10.0f, 100.0f, -46.0f, 12.0f, 40.0f, 500.0f },
        { 5.0f, 0.0f, -25.0f, 7.5f, 1.0f, 30.0f },
        { 5.0f, 25.0f, -25.0f, 7.5f, 2.0f, 105.0f },
        { 5.0f, 75.0f, -28.0f, 7.5f, 21.5f, 340.0f },
        { 2.0f, 50.01f, -16.0012f, 4.8f, 3.0074f, 180.064f },
        { 12.0f, 120.0f, -46.0f, 12.0f, 40.0f, 500.0f }, // out of range values are limited
    };

    // Value-parameterised fixture: INSTANTIATE_TEST_SUITE_P below turns each row of settingsCases
    // into its own test.
    class CompressorSettingsTable : public ::testing::TestWithParam<SettingsCase>
    {
    };

    // Runs a mono block through a fresh compressor and returns the output.
    std::vector<float> runMono (PedalCompressor& compressor, const CompressorSettings& settings, std::vector<float> samples)
    {
        // samples is taken by value and processed in place, so the caller's vector is left as it
        // was. An empty right span makes the block mono with dual 0, and the compressor's gain
        // carries over to the next call.
        compressor.process (settings, samples, {}, 0.0f);
        return samples;
    }
} // namespace

TEST_P (CompressorSettingsTable, FollowTheSensitivityAndDivuLaws)
{
    // Worked row, reading s as sensitivity / 10 and n as Divu / 100: sensitivity 2 and Divu 50.01
    // give threshold -10 - 6 - 12 × 0.0001 = -16.0012 dB and makeup 3 + 1.8 = 4.8 dB. Attack is 3
    // + 74 × 0.0001 = 3.0074 ms and release 180 + 640 × 0.0001 = 180.064 ms, so the second pieces
    // start right at Divu 50.
    const auto& c = GetParam();
    const auto settings = CompressorSettings::make (c.sensitivity, c.divu, rate);

    EXPECT_NEAR (20.0f * std::log10 (settings.threshold), c.thresholdDb, 1.0e-3f);
    EXPECT_NEAR (settings.inverseThreshold * settings.threshold, 1.0f, 1.0e-6f);
    EXPECT_NEAR (20.0f * std::log10 (settings.makeup), c.makeupDb, 1.0e-3f);
    // Each time becomes a one-pole coefficient exp(-1 / samples); 3 ms at 48 kHz is 144 samples,
    // giving exp(-1/144) ≈ 0.99308.
    EXPECT_NEAR (settings.attackCoefficient, std::exp (-1.0 / (c.attackMs * 0.001 * rate)), 1.0e-6);
    EXPECT_NEAR (settings.releaseCoefficient, std::exp (-1.0 / (c.releaseMs * 0.001 * rate)), 1.0e-6);
}

INSTANTIATE_TEST_SUITE_P (Cases, CompressorSettingsTable, ::testing::ValuesIn (settingsCases));

TEST (PedalCompressor, StaticCurveIsThreeToOneAboveTheThreshold)
{
    const auto settings = CompressorSettings::make (5.0f, 50.0f, rate); // threshold -25 dB
    const auto threshold = dbToGain (-25.0f);

    for (const auto overDb : { -40.0f, -3.0f, -0.01f, 0.01f, 1.0f, 6.0f, 12.0f, 24.0f, 60.0f })
    {
        // Example: 6 dB over the threshold gives a gain of -4 dB, so the output sits 2 dB over.
        // Levels at or below the threshold, 0.01 dB under included, get 0 dB.
        const auto level = threshold * dbToGain (overDb);
        const auto expectedDb = overDb > 0.0f ? -overDb * 2.0f / 3.0f : 0.0f; // output rises 1 dB per 3
        EXPECT_NEAR (20.0f * std::log10 (PedalCompressor::gainTarget (settings, level)), expectedDb, 2.0e-4f) << overDb;
    }

    // Silence gets exactly unit gain.
    EXPECT_EQ (PedalCompressor::gainTarget (settings, 0.0f), 1.0f);
    // A value fails to equal itself only when it is NaN, so with the next check a huge level must
    // give a gain that is neither NaN nor negative.
    EXPECT_EQ (PedalCompressor::gainTarget (settings, 1.0e30f), PedalCompressor::gainTarget (settings, 1.0e30f));
    EXPECT_GE (PedalCompressor::gainTarget (settings, 1.0e30f), 0.0f);
}

TEST (PedalCompressor, ConstantInputSettlesOnTheStaticGain)
{
    // Sensitivity 0, Divu 50: threshold -10 dBFS, makeup 3 dB. A constant 1.0 settles at a gain
    // of (1 / 0.3162)^(-2/3) = 0.4642 and an output of 0.4642 x 1.4125 = 0.6557.
    PedalCompressor compressor;
    compressor.prepare (512);
    const auto settings = CompressorSettings::make (0.0f, 50.0f, rate);
    // 48000 samples is one second, over 300 attack time constants of 3 ms, so the gain has
    // settled.
    const auto out = runMono (compressor, settings, std::vector<float> (48000, 1.0f));

    EXPECT_NEAR (compressor.compGainLeft, 0.46416f, 1.0e-4f);
    EXPECT_NEAR (out.back(), 0.65566f, 1.0e-4f);
}

TEST (PedalCompressor, AttackAndReleaseFollowTheirTimeConstants)
{
    for (const auto divu : { 0.0f, 50.0f, 100.0f })
    {
        SCOPED_TRACE (divu);
        const auto settings = CompressorSettings::make (10.0f, divu, rate);
        // n is Divu / 100 and the times follow the table's two-piece laws. That gives 48 attack
        // and 1440 release samples at Divu 0, 144 and 8640 at 50, and 1920 and 24000 at 100.
        const auto n = divu * 0.01f;
        const auto attackMs = n <= 0.5f ? 1.0f + 4.0f * n : 3.0f + 74.0f * (n - 0.5f);
        const auto releaseMs = n <= 0.5f ? 30.0f + 300.0f * n : 180.0f + 640.0f * (n - 0.5f);
        const auto attackSamples = (size_t) std::lround (attackMs * 0.001f * rate);
        const auto releaseSamples = (size_t) std::lround (releaseMs * 0.001f * rate);

        // Attack: from no reduction towards the target of a constant loud input.
        PedalCompressor compressor;
        compressor.prepare (4096);
        // Sensitivity 10 puts the threshold at -40 dB or lower, so 0.5, about -6 dB, is far above
        // it and the target is well below 1.
        const auto target = PedalCompressor::gainTarget (settings, 0.5f);
        runMono (compressor, settings, std::vector<float> (attackSamples, 0.5f));
        // After one attack time constant, e^-1 ≈ 0.368 of the way from 1 down to the target is
        // still to go, within 0.002.
        EXPECT_NEAR ((compressor.compGainLeft - target) / (1.0f - target), std::exp (-1.0f), 2.0e-3f);

        // Release: from the settled gain back towards 1 once the input falls silent.
        runMono (compressor, settings, std::vector<float> (20 * attackSamples + 48000, 0.5f));
        const auto settled = compressor.compGainLeft;
        runMono (compressor, settings, std::vector<float> (releaseSamples, 0.0f));
        // After one release time constant of silence, e^-1 of the way from the settled gain back
        // up to 1 remains.
        EXPECT_NEAR ((1.0f - compressor.compGainLeft) / (1.0f - settled), std::exp (-1.0f), 2.0e-3f);
    }
}

TEST (PedalCompressor, LinkedGivesBothChannelsTheLouderChannelsGainDualMonoTheirOwn)
{
    // Sensitivity 5 with Divu 0 gives a threshold of -25 dB ≈ 0.0562 and a 1 ms attack, so 4800
    // samples (100 ms) settle fully. 0.8 sits about 23 dB over the threshold and 0.02 about 9 dB
    // under it.
    const auto settings = CompressorSettings::make (5.0f, 0.0f, rate);
    const std::vector<float> loud (4800, 0.8f), quiet (4800, 0.02f); // quiet is below the threshold

    for (const auto dual : { 0.0f, 1.0f, 0.25f })
    {
        SCOPED_TRACE (dual);
        PedalCompressor compressor;
        compressor.prepare (256);
        auto left = loud, right = quiet;
        compressor.process (settings, left, right, dual);

        // Dividing out the makeup and the input leaves the compressor gain each channel ended on.
        const auto gainLeft = left.back() / (settings.makeup * loud.back());
        const auto gainRight = right.back() / (settings.makeup * quiet.back());
        const auto loudGain = PedalCompressor::gainTarget (settings, 0.8f);

        EXPECT_NEAR (gainLeft, loudGain, 1.0e-4f); // linked or own, the loud channel gets its own gain
        // The right gain moves linearly from the linked gain at dual 0 to its own unit gain at
        // dual 1; at 0.25 it is 0.25 + 0.75 × loudGain.
        EXPECT_NEAR (gainRight, dual * 1.0f + (1.0f - dual) * loudGain, 1.0e-4f);
    }
}

TEST (PedalCompressor, ChannelModeHandOverPassesTheStrongerReduction)
{
    PedalCompressor compressor;
    compressor.compGainLeft = 0.5f;
    compressor.compGainRight = 0.8f;
    compressor.compGainLinked = 0.9f;
    // To linked: the smaller channel gain, 0.5, replaces the old linked 0.9.
    compressor.handOverChannelMode (false);
    EXPECT_EQ (compressor.compGainLinked, 0.5f);

    compressor.compGainLinked = 0.7f;
    // To dual mono: both channels take the linked gain.
    compressor.handOverChannelMode (true);
    EXPECT_EQ (compressor.compGainLeft, 0.7f);
    EXPECT_EQ (compressor.compGainRight, 0.7f);

    compressor.compGainLeft = std::numeric_limits<float>::quiet_NaN();
    compressor.compGainRight = 0.6f;
    // A NaN channel gain counts as 1, no reduction, so the linked gain becomes the right's 0.6 and
    // the left is reset to 1.
    compressor.handOverChannelMode (false);
    EXPECT_EQ (compressor.compGainLeft, 1.0f);
    EXPECT_EQ (compressor.compGainLinked, 0.6f);
}
