/*
 * Wraps the templated frame limiter for planar buffers by interleaving 64 frames at a time, and
 * derives the release coefficient from the mode.
 */
#include "Limiter.h"
#include "DetectorGains.h"

#include <algorithm>
#include <cmath>

float Limiter::releaseCoefficient (int mode, float sampleRate) noexcept
{
    // Mode 2 releases over 10 ms and every other mode over 150 ms; at 48000 Hz, 150 ms gives
    // exp(-1/7200).
    const auto seconds = mode == 2 ? 0.01f : 0.15f;
    // The floor of 1 keeps the division finite when the rate is zero.
    return std::exp (-1.0f / (std::max (1.0f, sampleRate) * seconds));
}

void Limiter::reset() noexcept
{
    limiterGainLeft = limiterGainRight = limiterGainLinked = 1.0f;
}

void Limiter::process (const LimiterSettings& settings, std::span<float> left, std::span<float> right,
    float release, float dualAmount, float amount) noexcept
{
    constexpr size_t chunk = 64;
    float frames[2 * chunk];
    const auto stereo = !right.empty();

    for (size_t offset = 0; offset < left.size(); offset += chunk)
    {
        const auto count = std::min (chunk, left.size() - offset);
        for (size_t i = 0; i < count; ++i)
        {
            frames[2 * i] = left[offset + i];
            // On mono, the right lane is filled with zero, and processFrames<false> ignores it.
            frames[2 * i + 1] = stereo ? right[offset + i] : 0.0f;
        }

        // Fixed values are wrapped as BlockValues::Constant so that they take the same template
        // path as ramped per-sample settings.
        const BlockValues::Constant c { release }, a { dualAmount }, k { amount };
        if (stereo)
            processFrames<true> (settings, frames, (int) count, c, a, k);
        else
            processFrames<false> (settings, frames, (int) count, c, a, k);

        for (size_t i = 0; i < count; ++i)
        {
            left[offset + i] = frames[2 * i];
            if (stereo)
                right[offset + i] = frames[2 * i + 1];
        }
    }
}

void Limiter::handOverChannelMode (bool toDualMono) noexcept
{
    DetectorGains::handOverChannelMode (limiterGainLeft, limiterGainRight, limiterGainLinked, toDualMono);
}
