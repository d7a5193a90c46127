/*
 * Pins down the level meter's pure functions: the dB-to-position display curve, the mapping of
 * linear peaks onto it, the per-block release of a held peak and the per-tick decay for a
 * timer-driven display. Each is checked with worked values and with NaN, infinite, zero and
 * negative inputs.
 */
#include "engine/dsp/LevelMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    struct CurvePoint
    {
        float db, position;
    };

    // The display curve's values from its definition: linear to 0.5 at -24 dB, then to 1 at
    // 0 dB, with a smoothstep blend between -30 dB and -18 dB.
    const CurvePoint curve[] {
        { -100.0f, 0.0f },
        { -80.0f, 0.0f },
        { -79.95f, 0.0f },
        { -79.9f, 0.000893f },
        { -60.0f, 0.178571f },
        { -40.0f, 0.357143f },
        { -30.0f, 0.446429f },
        { -24.0f, 0.5f },
        { -18.0f, 0.625f },
        { -12.0f, 0.75f },
        { -6.0f, 0.875f },
        { 0.0f, 1.0f },
        { 6.0f, 1.0f },
    };
} // namespace

TEST (LevelMeter, CurveMapsLevelsToPositions)
{
    // The table points fit a line from 0 at -80 dB to 0.5 at -24 dB, climbing 0.008929 per dB, so
    // -60 dB gives 20 × 0.008929 = 0.178571. Above it a line climbs 0.5/24 per dB, so -18 dB gives
    // 0.625.
    for (const auto& point : curve)
        EXPECT_NEAR (LevelMeter::meterCurve (point.db), point.position, 2.0e-6f) << point.db;

    // NaN reads as the bottom of the scale, and the infinities pin its two ends.
    EXPECT_EQ (LevelMeter::meterCurve (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ (LevelMeter::meterCurve (-std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ (LevelMeter::meterCurve (std::numeric_limits<float>::infinity()), 1.0f);
}

TEST (LevelMeter, PeaksShowOnTheCurve)
{
    EXPECT_EQ (LevelMeter::levelForPeak (1.0f), 1.0f);
    // 0.5 is -6.02 dB, which the upper line puts at 0.5 + 17.98 / 48 ≈ 0.8746.
    EXPECT_NEAR (LevelMeter::levelForPeak (0.5f), 0.874f, 1.0e-3f);
    EXPECT_EQ (LevelMeter::levelForPeak (0.0f), 0.0f);
}

TEST (LevelMeter, HeldPeakAttacksAtOnceAndReleasesOverTheBlock)
{
    // Arguments are the held value, the new peak, the sample rate and the block length; a higher
    // peak replaces the held value at once.
    EXPECT_EQ (LevelMeter::holdPeak (0.2f, 1.0f, 48000.0, 512), 1.0f);
    // 512 samples at 48 kHz is 10.67 ms against a 0.1 s time constant: exp(-0.10667) ≈ 0.8988.
    EXPECT_NEAR (LevelMeter::holdPeak (1.0f, 0.0f, 48000.0, 512), std::exp (-512.0 / 48000.0 / 0.1), 1.0e-6);
    EXPECT_NEAR (LevelMeter::holdPeak (1.0f, 0.0f, 48000.0, 512), 0.8988f, 1.0e-4f);
    // 4410 samples at 44.1 kHz is exactly one time constant, and the release heads for the new
    // peak rather than zero: 0.5 + 0.5 e^-1.
    EXPECT_NEAR (LevelMeter::holdPeak (1.0f, 0.5f, 44100.0, 4410), 0.5f + 0.5f * std::exp (-1.0f), 1.0e-6f);
    // NaN and negative peaks count as zero.
    EXPECT_EQ (LevelMeter::holdPeak (0.7f, std::numeric_limits<float>::quiet_NaN(), 48000.0, 64),
        LevelMeter::holdPeak (0.7f, 0.0f, 48000.0, 64));
    EXPECT_EQ (LevelMeter::holdPeak (0.7f, -1.0f, 48000.0, 64), LevelMeter::holdPeak (0.7f, 0.0f, 48000.0, 64));
    EXPECT_EQ (LevelMeter::holdPeak (0.7f, 0.1f, 0.0, 64), 0.7f); // no rate: no release
}

TEST (LevelMeter, TimerDecayHasA150msTimeConstantAndCountsLateTicksAs150ms)
{
    // A 16 ms tick decays by exp(-0.016 / 0.15). Intervals of 150 ms or more decay by e^-1 and no
    // further, and zero or negative intervals leave the value unchanged.
    EXPECT_FLOAT_EQ (LevelMeter::timerDecay (0.016), std::exp (-0.016f / 0.15f));
    EXPECT_FLOAT_EQ (LevelMeter::timerDecay (0.15), std::exp (-1.0f));
    EXPECT_FLOAT_EQ (LevelMeter::timerDecay (3.0), std::exp (-1.0f));
    EXPECT_EQ (LevelMeter::timerDecay (0.0), 1.0f);
    EXPECT_EQ (LevelMeter::timerDecay (-1.0), 1.0f);
}
