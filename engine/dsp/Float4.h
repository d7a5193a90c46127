#pragma once

#include "AlwaysInline.h"

#include <cstdint>
#include <limits>

/** Four float lanes in one SIMD register (the compiler's vector extension). The recursive stages
    of the chain keep the left and right channel, or the compressor's three detectors, in lanes
    of one Float4 and so do the work of both channels in the instructions of one. Lane arithmetic
    is the same IEEE float arithmetic as scalar code, so the results are the same bit for bit. */
using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = std::int32_t __attribute__ ((vector_size (16)));

namespace F4
{
    TRIMBEL_ALWAYS_INLINE Float4 broadcast (float x) noexcept
    {
        return Float4 { x, x, x, x };
    }

    /** Lanes 0 and 1 from two channels' samples, the others 0. */
    TRIMBEL_ALWAYS_INLINE Float4 pair (float left, float right) noexcept
    {
        return Float4 { left, right, 0.0f, 0.0f };
    }

    TRIMBEL_ALWAYS_INLINE Float4 select (Int4 mask, Float4 a, Float4 b) noexcept
    {
        return mask ? a : b;
    }

    TRIMBEL_ALWAYS_INLINE Float4 abs (Float4 x) noexcept
    {
        return (Float4) ((Int4) x & Int4 { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff });
    }

    /** All bits set in the lanes that hold a finite value. */
    TRIMBEL_ALWAYS_INLINE Int4 isFinite (Float4 x) noexcept
    {
        return abs (x) <= broadcast (std::numeric_limits<float>::max());
    }

    /** std::max and std::min per lane, with their argument order (b when a < b, else a). */
    TRIMBEL_ALWAYS_INLINE Float4 max (Float4 a, Float4 b) noexcept
    {
        return select (a < b, b, a);
    }
    TRIMBEL_ALWAYS_INLINE Float4 min (Float4 a, Float4 b) noexcept
    {
        return select (b < a, b, a);
    }

    TRIMBEL_ALWAYS_INLINE Float4 clamp (Float4 x, Float4 low, Float4 high) noexcept
    {
        return min (max (x, low), high);
    }
} // namespace F4
