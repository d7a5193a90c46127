/*
 * Maps dB levels to meter positions and applies peak-hold ballistics per block and per timer tick.
 */
#include "LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace LevelMeter
{
    float meterCurve (float levelDb) noexcept
    {
        // A NaN fails this comparison, so NaN, like any level at or below -80 dB, gives 0.
        if (!(levelDb > -80.0f)) // also a level that is not a number
            return 0.0f;

        // Levels above 0 dB are treated as 0 dB, which is full scale.
        const auto b = std::min (0.0f, levelDb);
        const auto lo = (b + 80.0f) / 112.0f;
        const auto hi = 0.5f + (b + 24.0f) / 48.0f;
        const auto c = std::clamp ((b + 30.0f) / 12.0f, 0.0f, 1.0f);
        // This is a smoothstep weight; at -24 dB, lo is 56/112 = 0.5, hi is 0.5, c is 0.5 and w is
        // 0.5, so the result is 0.5.
        const auto w = c * c * (3.0f - 2.0f * c);
        const auto v = lo + (hi - lo) * w;

        if (!std::isfinite (v) || v < 0.0f)
            return 0.0f;

        const auto limited = std::min (v, 1.0f);
        return limited < 0.0005f ? 0.0f : limited;
    }

    float levelForPeak (float heldPeak) noexcept
    {
        // The 1e-7 floor, which is -140 dB, keeps log10 away from zero.
        return meterCurve (20.0f * std::log10 (std::max (0.0000001f, heldPeak)));
    }

    float releaseFactor (double sampleRate, int numSamples) noexcept
    {
        // This is exp(-dt/0.1); for example, 480 samples at 48000 Hz give exp(-0.1), about 0.905.
        return sampleRate > 1.0 && numSamples > 0 ? (float) std::exp (-((double) numSamples / sampleRate) / 0.1) : 1.0f;
    }

    float holdPeak (float heldPeak, float blockPeak, float g) noexcept
    {
        const auto p = std::isfinite (blockPeak) && blockPeak > 0.0f ? blockPeak : 0.0f;
        return p >= heldPeak ? p : (1.0f - g) * p + g * heldPeak;
    }

    float holdPeak (float heldPeak, float blockPeak, double sampleRate, int numSamples) noexcept
    {
        return holdPeak (heldPeak, blockPeak, releaseFactor (sampleRate, numSamples));
    }

    float timerDecay (double dtSeconds) noexcept
    {
        return (float) std::exp (-std::clamp (dtSeconds, 0.0, 0.15) / 0.15);
    }
} // namespace LevelMeter
