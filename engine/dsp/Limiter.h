#pragma once

#include "AlwaysInline.h"
#include "BlockValues.h"
#include "Float4.h"

#include <algorithm>
#include <cmath>
#include <span>

/** The limiter's per-block settings. */
struct LimiterSettings
{
    bool active = false;
    float threshold = 0.99884937f; // 10^(-0.0005), -0.01 dBFS
    float ceiling = 0.99965467f; // 10^(-0.00015), -0.003 dBFS
};

/** A peak limiter with instant attack, a release set per sample and a hard ceiling. On two
    channels it runs a linked detector and one per channel and blends them by the dual-mono
    amount; the amount blends the limited signal with the unlimited one. */
class Limiter
{
public:
    /** The release coefficient of a mode (0 "Off", 1 "Safe", 2 "Aggro") at a rate. */
    static float releaseCoefficient (int mode, float sampleRate) noexcept;

    /** Sets all three gains back to 1 (no reduction). */
    void reset() noexcept;

    /** Limits a block of one or two channels in place (right empty on a mono bus) with a fixed
        release coefficient, dual-mono amount and limiter amount. Does nothing when the settings
        are not active. */
    void process (const LimiterSettings& settings, std::span<float> left, std::span<float> right,
        float release, float dualAmount, float amount) noexcept;

    /** Limits interleaved frames (left, right) in place; on mono the right samples are ignored. */
    template <bool stereo, typename Release, typename DualAmount, typename Amount>
    void processFrames (const LimiterSettings& settings, float* frames, int numFrames,
        Release release, DualAmount dualAmount, Amount amount) noexcept;

    /** The channel-mode hand-over, as for the compressor. */
    void handOverChannelMode (bool toDualMono) noexcept;

    float limiterGainLeft = 1.0f, limiterGainRight = 1.0f, limiterGainLinked = 1.0f;
};

template <bool stereo, typename Release, typename DualAmount, typename Amount>
TRIMBEL_ALWAYS_INLINE void Limiter::processFrames (const LimiterSettings& settings, float* frames, int numFrames,
    Release release, DualAmount dualAmount, Amount amount) noexcept
{
    if (!settings.active)
        return;

    const auto threshold = settings.threshold, ceiling = settings.ceiling;

    if constexpr (!stereo)
    {
        auto gain = limiterGainLeft;

        for (size_t i = 0; i < (size_t) numFrames; ++i)
        {
            const auto x = frames[2 * i];
            const auto peak = std::fabs (x);
            const auto target = peak > threshold ? threshold / peak : 1.0f;
            const auto c = release[i];
            gain = gain > target ? target : target * (1.0f - c) + gain * c;

            const auto limited = std::clamp (x * gain, -ceiling, ceiling);
            frames[2 * i] = x + (limited - x) * amount[i];
        }

        limiterGainLeft = gain;
    }
    else
    {
        // Lanes: linked, left, right detector. Instant attack, exponential release.
        const auto thresholds = F4::broadcast (threshold), ones = F4::broadcast (1.0f);
        const auto high = F4::broadcast (ceiling), low = F4::broadcast (-ceiling);
        auto gains = Float4 { limiterGainLinked, limiterGainLeft, limiterGainRight, 1.0f };

        for (size_t i = 0; i < (size_t) numFrames; ++i)
        {
            const auto x = F4::pair (frames[2 * i], frames[2 * i + 1]);
            const auto magnitude = F4::abs (x);
            const auto peaks = Float4 { std::max (magnitude[0], magnitude[1]), magnitude[0], magnitude[1], 0.0f };
            const auto targets = F4::select (peaks > thresholds, thresholds / peaks, ones);

            const auto c = release[i];
            gains = F4::select (gains > targets, targets, targets * (1.0f - c) + gains * c);

            const auto linked = F4::clamp (x * __builtin_shuffle (gains, Int4 { 0, 0, 0, 0 }), low, high);
            const auto own = F4::clamp (x * __builtin_shuffle (gains, Int4 { 1, 2, 3, 3 }), low, high);
            const auto a = dualAmount[i];
            const auto mixed = a * own + (1.0f - a) * linked;
            const auto out = x + (mixed - x) * amount[i];

            frames[2 * i] = out[0];
            frames[2 * i + 1] = out[1];
        }

        limiterGainLinked = gains[0];
        limiterGainLeft = gains[1];
        limiterGainRight = gains[2];
    }
}
