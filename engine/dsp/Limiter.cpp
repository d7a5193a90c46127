#include "Limiter.h"

#include <algorithm>
#include <cmath>

namespace
{
    struct Detector
    {
        float threshold, ceiling;

        // Instant attack, exponential release; returns the new gain.
        float step (float gain, float peak, float release) const noexcept
        {
            const auto target = peak > threshold ? threshold / peak : 1.0f;
            return gain > target ? target : target * (1.0f - release) + gain * release;
        }

        float clip (float x) const noexcept { return std::clamp (x, -ceiling, ceiling); }
    };
} // namespace

float Limiter::releaseCoefficient (int mode, float sampleRate) noexcept
{
    const auto seconds = mode == 2 ? 0.01f : 0.15f;
    return std::exp (-1.0f / (std::max (1.0f, sampleRate) * seconds));
}

void Limiter::reset() noexcept
{
    limiterGainLeft = limiterGainRight = limiterGainLinked = 1.0f;
}

template <typename Values>
void Limiter::processBlock (const LimiterSettings& settings, std::span<float> left, std::span<float> right,
                            Values release, Values dualAmount, Values amount) noexcept
{
    if (! settings.active)
        return;

    const Detector detector { settings.threshold, settings.ceiling };

    if (right.empty())
    {
        auto gain = limiterGainLeft;

        for (size_t i = 0; i < left.size(); ++i)
        {
            const auto x = left[i];
            gain = detector.step (gain, std::fabs (x), release[i]);
            const auto limited = detector.clip (x * gain);
            left[i] = x + (limited - x) * amount[i];
        }

        limiterGainLeft = gain;
        return;
    }

    auto gainLinked = limiterGainLinked, gainLeft = limiterGainLeft, gainRight = limiterGainRight;

    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto l = left[i];
        const auto r = right[i];
        const auto c = release[i];
        const auto absLeft = std::fabs (l);
        const auto absRight = std::fabs (r);

        gainLinked = detector.step (gainLinked, std::max (absLeft, absRight), c);
        const auto linkedLeft = detector.clip (l * gainLinked);
        const auto linkedRight = detector.clip (r * gainLinked);

        gainLeft = detector.step (gainLeft, absLeft, c);
        gainRight = detector.step (gainRight, absRight, c);
        const auto ownLeft = detector.clip (l * gainLeft);
        const auto ownRight = detector.clip (r * gainRight);

        const auto a = dualAmount[i];
        const auto mixedLeft = a * ownLeft + (1.0f - a) * linkedLeft;
        const auto mixedRight = a * ownRight + (1.0f - a) * linkedRight;

        const auto k = amount[i];
        left[i] = l + (mixedLeft - l) * k;
        right[i] = r + (mixedRight - r) * k;
    }

    limiterGainLinked = gainLinked;
    limiterGainLeft = gainLeft;
    limiterGainRight = gainRight;
}

void Limiter::process (const LimiterSettings& settings, std::span<float> left, std::span<float> right,
                       BlockValues::Constant release, BlockValues::Constant dualAmount,
                       BlockValues::Constant amount) noexcept
{
    processBlock (settings, left, right, release, dualAmount, amount);
}

void Limiter::process (const LimiterSettings& settings, std::span<float> left, std::span<float> right,
                       BlockValues::PerSample release, BlockValues::PerSample dualAmount,
                       BlockValues::PerSample amount) noexcept
{
    processBlock (settings, left, right, release, dualAmount, amount);
}

void Limiter::handOverChannelMode (bool toDualMono) noexcept
{
    for (auto* gain : { &limiterGainLeft, &limiterGainRight, &limiterGainLinked })
        if (! std::isfinite (*gain))
            *gain = 1.0f;

    if (toDualMono)
        limiterGainLeft = limiterGainRight = limiterGainLinked;
    else
        limiterGainLinked = std::min (limiterGainLeft, limiterGainRight);
}
