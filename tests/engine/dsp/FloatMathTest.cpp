/*
 * Checks the chain's scalar tanh, inverse cube root and tangent against double-precision
 * references rounded once to float, keeping the worst distance in units in the last place. The
 * reference inputs come from strided walks over float bit patterns or from a geometric sweep.
 * ulpsBetween puts floats on an integer line where neighbouring floats differ by one, and
 * forFloats walks positive floats by bit pattern. The block kernels are then held to exact
 * equality with the scalar functions. Where usesAvx2 reports them in use, the AVX2 copies are held
 * to the generic ones bit for bit.
 */
#include "engine/dsp/BlockKernels.h"
#include "engine/dsp/FloatMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

// The chain's own tanh, cube root and tangent against the exact value (double precision rounded
// to float): never more than one unit in the last place away, across their whole ranges.

namespace
{
    std::int64_t ulpsBetween (float a, float b)
    {
        // Sign-magnitude bits become a monotonic integer: non-negative floats keep their bits and
        // negative ones are mirrored below zero. Both zeros land on 0, and the smallest negative
        // subnormal, bits INT32_MIN + 1, lands on -1.
        const auto ordered = [] (float x)
        {
            const auto bits = (std::int64_t) std::bit_cast<std::int32_t> (x);
            return bits < 0 ? (std::int64_t) INT32_MIN - bits : bits;
        };
        // The difference is taken in 64 bits because two ordered values can lie about 2^32 apart,
        // beyond the int32 range.
        return std::llabs (ordered (a) - ordered (b));
    }

    // Every stride-th float from first up to last (as bit patterns of positive floats).
    template <typename Check>
    void forFloats (float first, float last, std::uint32_t stride, Check&& check)
    {
        // For positive floats a larger bit pattern is a larger value, so stepping the unsigned
        // pattern visits floats in increasing order; a stride of 101 checks one float in 101.
        for (auto bits = std::bit_cast<std::uint32_t> (first); bits <= std::bit_cast<std::uint32_t> (last); bits += stride)
            check (std::bit_cast<float> (bits));
    }
} // namespace

TEST (FloatMath, TanhIsWithinOneUlpOfTheExactValue)
{
    std::int64_t worst = 0;
    // The range runs from 1e-30, where tanh x is about x, to 20, where it rounds to 1. Each x is
    // also checked negated, so the odd symmetry is covered.
    forFloats (1.0e-30f, 20.0f, 101, [&] (float x)
        {
        worst = std::max (worst, ulpsBetween (FloatMath::tanh (x), (float) std::tanh ((double) x)));
        worst = std::max (worst, ulpsBetween (FloatMath::tanh (-x), (float) std::tanh (-(double) x))); });
    EXPECT_LE (worst, 1);

    // Exact cases: zeros keep their sign, a huge or infinite input saturates to exactly ±1, and
    // NaN stays NaN.
    EXPECT_EQ (FloatMath::tanh (0.0f), 0.0f);
    EXPECT_TRUE (std::signbit (FloatMath::tanh (-0.0f)));
    EXPECT_EQ (FloatMath::tanh (1.0e30f), 1.0f);
    EXPECT_EQ (FloatMath::tanh (-std::numeric_limits<float>::infinity()), -1.0f);
    EXPECT_TRUE (std::isnan (FloatMath::tanh (std::numeric_limits<float>::quiet_NaN())));
}

TEST (FloatMath, InverseCubeRootIsWithinOneUlpOfTheExactValue)
{
    std::int64_t worst = 0;
    // The walk starts at the smallest normal float and runs to 3e38, near the top of the float
    // range; the reference is 1 / cbrt in double.
    forFloats (std::numeric_limits<float>::min(), 3.0e38f, 97, [&] (float r)
        { worst = std::max (worst, ulpsBetween (FloatMath::inverseCubeRoot (r), (float) (1.0 / std::cbrt ((double) r)))); });
    EXPECT_LE (worst, 1);
    // 1 must come out exact; 8 gives 1/2, within the four ulps EXPECT_FLOAT_EQ allows.
    EXPECT_EQ (FloatMath::inverseCubeRoot (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (FloatMath::inverseCubeRoot (8.0f), 0.5f);
}

TEST (FloatMath, TanPiIsWithinOneUlpOfTheExactValueBelowHalf)
{
    std::int64_t worst = 0;
    // fraction grows by a factor of 1.00001 per step, about 1.5 million steps from 1e-7 to 0.4999,
    // so every decade is sampled equally densely. It stops short of 1/2, where tan(pi x) grows
    // without bound.
    for (double fraction = 1.0e-7; fraction < 0.4999; fraction *= 1.00001)
        worst = std::max (worst, ulpsBetween (FloatMath::tanPi (fraction),
                                     (float) std::tan (3.14159265358979323846 * fraction)));
    EXPECT_LE (worst, 1);
}

TEST (BlockKernels, MatchTheScalarFunctions)
{
    std::vector<float> input;
    // Inputs run from -11.1 to 11.1 in steps of 0.0037; every seventh one, negative multiples
    // included, gets 1e-8 added, so i = 0 gives 1e-8 rather than zero.
    for (int i = -3000; i <= 3000; ++i)
        input.push_back ((float) i * 0.0037f + (i % 7 == 0 ? 1.0e-8f : 0.0f));

    auto saturated = input;
    // saturate works in place and must equal tanh(1.8 x) exactly, not merely within an ulp.
    BlockKernels::saturate (saturated.data(), (int) saturated.size());
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (saturated[i], FloatMath::tanh (1.8f * input[i])) << input[i];

    std::vector<float> targets (input.size());
    BlockKernels::compressorTargets (input.data(), targets.data(), (int) input.size(), 1.0e-12f, 0.3f, 1.0f / 0.3f);
    for (size_t i = 0; i < input.size(); ++i)
    {
        const auto level = std::fabs (input[i]);
        const auto over = level * (1.0f / 0.3f);
        // Reference rule: levels at or below 0.3 get gain 1, and above that the gain is (level /
        // 0.3)^(-2/3), capped at 1. For input 0.6, over = 2, over² = 4 and the gain is 4^(-1/3) ≈
        // 0.63.
        const auto expected = level > 0.3f ? std::min (FloatMath::inverseCubeRoot (over * over), 1.0f) : 1.0f;
        ASSERT_EQ (targets[i], expected) << input[i];
    }

    // Only the frames whose wet enable is above the threshold are saturated.
    std::vector<float> frames { 0.5f, -0.5f, 0.5f, -0.5f };
    const float wet[] { 1.0f, 0.0f };
    // Two frames of two samples each. Frame 0's wet value of 1 passes the threshold, so both its
    // samples become tanh(1.8 × ±0.5); frame 1's value of 0 does not, so its samples stay.
    BlockKernels::saturateWhere (frames.data(), 2, wet, 0.000001f);
    EXPECT_EQ (frames, (std::vector<float> { FloatMath::tanh (0.9f), FloatMath::tanh (-0.9f), 0.5f, -0.5f }));
}

TEST (BlockKernels, TheAvx2CopiesGiveTheSameBitsAsTheGenericOnes)
{
    // The wide copies are called directly below, so the test runs only when usesAvx2 reports them
    // in use.
    if (!BlockKernels::usesAvx2())
        GTEST_SKIP() << "the AVX2 copies are not in use: not built for Windows, or no AVX2 on this processor";

    std::vector<float> input;
    // 60001 inputs from -11.1 to 11.1 in steps of 0.00037, ten times denser than the scalar
    // comparison.
    for (int i = -30000; i <= 30000; ++i)
        input.push_back ((float) i * 0.00037f + (i % 7 == 0 ? 1.0e-8f : 0.0f));

    auto generic = input, wide = input;
    BlockKernels::detail::saturateGeneric (generic.data(), (int) generic.size());
    BlockKernels::detail::saturateAvx2 (wide.data(), (int) wide.size());

    // One wet value per two-sample frame gives 30000 frames over 60001 floats, so the last float
    // lies in no frame. The values cycle 0, 0.5, 1, so at threshold 0.25 two frames in every three
    // are saturated.
    std::vector<float> wet (input.size() / 2);
    for (size_t i = 0; i < wet.size(); ++i)
        wet[i] = (float) (i % 3) * 0.5f;
    auto whereGeneric = input, whereWide = input;
    BlockKernels::detail::saturateWhereGeneric (whereGeneric.data(), (int) wet.size(), wet.data(), 0.25f);
    BlockKernels::detail::saturateWhereAvx2 (whereWide.data(), (int) wet.size(), wet.data(), 0.25f);

    std::vector<float> targets (input.size()), wideTargets (input.size());
    BlockKernels::detail::compressorTargetsGeneric (input.data(), targets.data(), (int) input.size(), 1.0e-12f, 0.3f, 1.0f / 0.3f);
    BlockKernels::detail::compressorTargetsAvx2 (input.data(), wideTargets.data(), (int) input.size(), 1.0e-12f, 0.3f, 1.0f / 0.3f);

    // Comparing bit patterns rather than values also tells +0 from -0, which == treats as equal.
    const auto bits = [] (float x)
    { return std::bit_cast<std::uint32_t> (x); };
    for (size_t i = 0; i < input.size(); ++i)
    {
        ASSERT_EQ (bits (wide[i]), bits (generic[i])) << input[i];
        ASSERT_EQ (bits (whereWide[i]), bits (whereGeneric[i])) << input[i];
        ASSERT_EQ (bits (wideTargets[i]), bits (targets[i])) << input[i];
    }
}
