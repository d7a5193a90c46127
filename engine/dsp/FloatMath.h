#pragma once

#include "AlwaysInline.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

/** The transcendental functions of the signal chain, computed to float precision without a call
    into the C library: each agrees with the exact value rounded to float to within one unit in
    the last place (tanh and tan work in double precision and round once). They are branch-free
    inline code, so loops over a block vectorise and the sample loop pays no call. */
namespace FloatMath
{
    namespace detail
    {
        // Adding and subtracting 1.5 x 2^52 rounds a double of magnitude below 2^51 to the nearest
        // integer, and leaves that integer in the low bits of the sum.
        inline constexpr double roundingShift = 6755399441055744.0;
        inline constexpr double inverseLn2 = 1.4426950408889634074;
        inline constexpr double ln2High = 0.693147180369123816490;
        inline constexpr double ln2Low = 1.90821492927058770002e-10;

        /** e^r - 1 for |r| <= ln(2) / 2, to better than 1e-9 relative: far below a float's
        half unit in the last place, so the rounded result is correct but for rare ties. */
        TRIMBEL_ALWAYS_INLINE double expm1Reduced (double r) noexcept
        {
            auto p = 1.0 / 40320.0;
            p = p * r + 1.0 / 5040.0;
            p = p * r + 1.0 / 720.0;
            p = p * r + 1.0 / 120.0;
            p = p * r + 1.0 / 24.0;
            p = p * r + 1.0 / 6.0;
            p = p * r + 0.5;
            p = p * r + 1.0;
            return p * r;
        }
    } // namespace detail

    /** Hyperbolic tangent of a float, correctly rounded but for rare last-place ties. */
    TRIMBEL_ALWAYS_INLINE float tanh (float x) noexcept
    {
        // Beyond 9.5 the result rounds to 1 in float; limiting keeps 2^k in range.
        const auto a = (double) std::min (std::fabs (x), 9.5f);
        const auto y = a + a;
        const auto shifted = y * detail::inverseLn2 + detail::roundingShift;
        const auto k = shifted - detail::roundingShift;
        const auto r = (y - k * detail::ln2High) - k * detail::ln2Low;

        // 2^k from the integer that the shift left in the low bits.
        const auto scale = std::bit_cast<double> ((std::bit_cast<std::uint64_t> (shifted) << 52) + 0x3ff0000000000000ull);
        const auto em = scale * detail::expm1Reduced (r) + (scale - 1.0); // e^(2a) - 1 without cancellation
        const auto t = em / (em + 2.0);

        return std::copysign ((float) t, x);
    }

    /** r^(-1/3) for a positive normal float r, to within one unit in the last place. */
    TRIMBEL_ALWAYS_INLINE float inverseCubeRoot (float r) noexcept
    {
        // A first guess from the exponent bits (a third of them, taken through float so it
        // vectorises), two Newton steps, then a last one written as a small correction so that
        // its rounding stays below one unit in the last place.
        const auto third = (float) std::bit_cast<std::int32_t> (r) * (1.0f / 3.0f);
        auto y = std::bit_cast<float> (0x54a2fa8c - (std::int32_t) third);
        y = y * (4.0f - ((r * y) * y) * y) * (1.0f / 3.0f);
        y = y * (4.0f - ((r * y) * y) * y) * (1.0f / 3.0f);
        const auto e = 1.0f - ((r * y) * y) * y;
        return y + y * e * (1.0f / 3.0f);
    }

    /** tan (pi x fraction) for a fraction in 0..0.5 (exclusive at 0.5), to float precision. */
    TRIMBEL_ALWAYS_INLINE float tanPi (double fraction) noexcept
    {
        constexpr double halfPi = 1.57079632679489661923;
        const auto w = 3.14159265358979323846 * fraction;
        const auto reflected = w > 0.5 * halfPi;
        const auto v = reflected ? halfPi - w : w; // 0..pi/4
        const auto v2 = v * v;

        auto s = 1.0 / 6227020800.0;
        s = s * v2 - 1.0 / 39916800.0;
        s = s * v2 + 1.0 / 362880.0;
        s = s * v2 - 1.0 / 5040.0;
        s = s * v2 + 1.0 / 120.0;
        s = s * v2 - 1.0 / 6.0;
        s = (s * v2 + 1.0) * v;

        auto c = -1.0 / 87178291200.0;
        c = c * v2 + 1.0 / 479001600.0;
        c = c * v2 - 1.0 / 3628800.0;
        c = c * v2 + 1.0 / 40320.0;
        c = c * v2 - 1.0 / 720.0;
        c = c * v2 + 1.0 / 24.0;
        c = c * v2 - 0.5;
        c = c * v2 + 1.0;

        const auto numerator = reflected ? c : s;
        const auto denominator = reflected ? s : c;
        return (float) (numerator / denominator);
    }
} // namespace FloatMath
