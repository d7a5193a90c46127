#pragma once

#include "AlwaysInline.h"

#include <cstddef>

/** How a stage of the signal chain sees a smoothed setting within one block: either one value for
    the whole block, or one value per sample while the setting ramps. The stages are templates
    over these two, so the common case of settings at rest runs without per-sample loads. */
namespace BlockValues
{
    struct Constant
    {
        float value;
        TRIMBEL_ALWAYS_INLINE float operator[] (size_t) const noexcept { return value; }
    };

    struct PerSample
    {
        const float* values;
        TRIMBEL_ALWAYS_INLINE float operator[] (size_t index) const noexcept { return values[index]; }
    };
} // namespace BlockValues
