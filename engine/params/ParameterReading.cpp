/*
 * Reads parameter values from the atomics the processor caches. Missing pointers and non-finite
 * values are replaced by per-parameter fallbacks, and results are clamped to each parameter's
 * range. The named readers repeat the ranges and defaults set in createParameterLayout.
 */
#include "ParameterReading.h"

#include "FilterRanges.h"

#include <algorithm>
#include <cmath>

namespace ParameterReading
{
    namespace
    {
        float valueOr (Raw raw, float fallback) noexcept
        {
            if (raw == nullptr)
                return fallback;

            // A relaxed load gives this one value with no ordering against the other parameters.
            const auto value = raw->load (std::memory_order_relaxed);
            return std::isfinite (value) ? value : fallback;
        }
    } // namespace

    float readFloat (Raw raw, float fallback, float minimum, float maximum) noexcept
    {
        return std::clamp (valueOr (raw, fallback), minimum, maximum);
    }

    int readIndex (Raw raw, int maximum) noexcept
    {
        // Clamping before the cast keeps huge values within int; 1.6 with maximum 1 rounds to 2
        // and is then clamped to 1, and -0.4 rounds to 0.
        const auto rounded = (int) std::round (std::clamp (valueOr (raw, 0.0f), -1.0f, (float) maximum + 1.0f));
        return std::clamp (rounded, 0, maximum);
    }

    bool readSwitch (Raw raw) noexcept
    {
        // A null pointer or NaN reads as off, since NaN > 0.5 is false.
        return raw != nullptr && raw->load (std::memory_order_relaxed) > 0.5f;
    }

    float gainDb (Raw raw) noexcept { return readFloat (raw, 0.0f, -30.0f, 30.0f); }
    float sensitivity (Raw raw) noexcept { return readFloat (raw, 5.0f, 0.0f, 10.0f); }
    float divu (Raw raw) noexcept { return readFloat (raw, 50.0f, 0.0f, 100.0f); }
    float pedalOutputDb (Raw raw) noexcept { return readFloat (raw, 0.0f, -16.0f, 16.0f); }
    float mixFraction (Raw raw) noexcept { return readFloat (raw, 100.0f, 0.0f, 100.0f) / 100.0f; }
    float delayMs (Raw raw) noexcept { return readFloat (raw, 0.0f, 0.0f, 6.0f); }
    int limiterMode (Raw raw) noexcept { return readIndex (raw, 2); }
    int choiceOfTwo (Raw raw) noexcept { return readIndex (raw, 1); }
    // The filters are not clamped, because their off values lie outside 10..20000; FilterRanges
    // decides on/off and the cutoff.
    float hpfHz (Raw raw) noexcept { return valueOr (raw, FilterRanges::hpfOff); }
    float lpfHz (Raw raw) noexcept { return valueOr (raw, FilterRanges::lpfOff); }
} // namespace ParameterReading
