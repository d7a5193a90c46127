#pragma once

#include <juce_core/juce_core.h>

/** Small helpers shared by the components' time-stamped animations. */
namespace AnimationMath
{
    /** Milliseconds from startMs to nowMs; the counter wraps, so the difference is unsigned. */
    inline juce::uint32 elapsedMs (juce::uint32 nowMs, juce::uint32 startMs) noexcept
    {
        return nowMs - startMs;
    }

    /** Fraction 0..1 of a duration that has passed; 1 for a duration of 0 or less. */
    inline float progress (juce::uint32 nowMs, juce::uint32 startMs, int durationMs) noexcept
    {
        if (durationMs <= 0)
            return 1.0f;

        return juce::jlimit (0.0f, 1.0f, (float) elapsedMs (nowMs, startMs) / (float) durationMs);
    }

    /** The smoothstep ease c * c * (3 - 2c) for c in 0..1. */
    inline float smoothstep (float c) noexcept
    {
        return c * c * (3.0f - 2.0f * c);
    }

    /** The value at nowMs of a smoothstep fade from `from` to `to` that started at startMs;
        `finished` tells whether the fade has reached its end (the value is then exactly `to`). */
    inline float smoothstepFade (juce::uint32 nowMs, juce::uint32 startMs, int durationMs,
        float from, float to, bool& finished) noexcept
    {
        const auto d = progress (nowMs, startMs, durationMs);
        finished = d >= 1.0f;
        return finished ? to : from + (to - from) * smoothstep (d);
    }
} // namespace AnimationMath
