#include "PedalCompressor.h"

#include "FloatMath.h"

#include <algorithm>
#include <cmath>

namespace
{
    float decibelsToGain (float decibels) noexcept
    {
        return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
    }

    float timeCoefficient (float milliseconds, float sampleRate) noexcept
    {
        return std::exp (-1.0f / std::max (1.0f, milliseconds * 0.001f * sampleRate));
    }

    // One step of a detector's gain towards its target: attack when more reduction is wanted.
    struct Smoothing
    {
        float attack, oneMinusAttack, release, oneMinusRelease;

        float step (float gain, float target) const noexcept
        {
            const auto attacking = gain > target;
            const auto keep = attacking ? attack : release;
            const auto take = attacking ? oneMinusAttack : oneMinusRelease;
            return target * take + gain * keep;
        }
    };

    Smoothing smoothingFor (const CompressorSettings& settings) noexcept
    {
        return { settings.attackCoefficient, 1.0f - settings.attackCoefficient,
                 settings.releaseCoefficient, 1.0f - settings.releaseCoefficient };
    }
} // namespace

CompressorSettings CompressorSettings::make (float sensitivity, float divu, float sampleRate) noexcept
{
    const auto s = std::clamp (sensitivity / 10.0f, 0.0f, 1.0f);
    const auto n = std::clamp (divu, 0.0f, 100.0f) * 0.01f;

    auto thresholdDb = -10.0f - 30.0f * s;
    if (n > 0.5f)
        thresholdDb -= 12.0f * (n - 0.5f);

    const auto makeupDb = 3.0f + 9.0f * s;

    CompressorSettings settings;
    settings.threshold = decibelsToGain (thresholdDb);
    settings.inverseThreshold = 1.0f / std::max (1.0e-12f, settings.threshold);
    settings.makeup = decibelsToGain (makeupDb);

    const auto attackMs = n <= 0.5f ? 1.0f + 4.0f * n : 3.0f + 74.0f * (n - 0.5f);
    const auto releaseMs = n <= 0.5f ? 30.0f + 300.0f * n : 180.0f + 640.0f * (n - 0.5f);
    settings.attackCoefficient = timeCoefficient (attackMs, sampleRate);
    settings.releaseCoefficient = timeCoefficient (releaseMs, sampleRate);
    return settings;
}

void PedalCompressor::prepare (int maxBlockSize)
{
    targetsLeft.assign ((size_t) std::max (1, maxBlockSize), 1.0f);
    targetsRight.assign ((size_t) std::max (1, maxBlockSize), 1.0f);
}

void PedalCompressor::reset() noexcept
{
    compGainLeft = compGainRight = compGainLinked = 1.0f;
}

float PedalCompressor::gainTarget (const CompressorSettings& settings, float level) noexcept
{
    const auto floored = std::max (level, settings.levelFloor);
    if (! (floored > settings.threshold))
        return 1.0f;

    const auto over = floored * settings.inverseThreshold;
    return std::clamp (FloatMath::inverseCubeRoot (over * over), 0.0f, 1.0f);
}

void PedalCompressor::computeTargets (const CompressorSettings& settings, std::span<const float> input, float* targets) noexcept
{
    // Written without a branch so the loop vectorises; the same values as gainTarget.
    const auto floor = settings.levelFloor;
    const auto threshold = settings.threshold;
    const auto inverseThreshold = settings.inverseThreshold;

    for (size_t i = 0; i < input.size(); ++i)
    {
        const auto level = std::max (std::fabs (input[i]), floor);
        const auto over = level * inverseThreshold;
        const auto reduced = std::min (std::max (FloatMath::inverseCubeRoot (over * over), 0.0f), 1.0f);
        targets[i] = level > threshold ? reduced : 1.0f;
    }
}

void PedalCompressor::processMono (const CompressorSettings& settings, std::span<float> left) noexcept
{
    computeTargets (settings, left, targetsLeft.data());

    const auto smoothing = smoothingFor (settings);
    const auto makeup = settings.makeup;
    auto gain = compGainLeft;

    for (size_t i = 0; i < left.size(); ++i)
    {
        gain = smoothing.step (gain, targetsLeft[i]);
        left[i] = gain * makeup * left[i];
    }

    compGainLeft = gain;
}

template <typename DualAmount>
void PedalCompressor::processStereo (const CompressorSettings& settings, std::span<float> left,
                                     std::span<float> right, DualAmount dualAmount) noexcept
{
    computeTargets (settings, left, targetsLeft.data());
    computeTargets (settings, right, targetsRight.data());

    const auto smoothing = smoothingFor (settings);
    const auto makeup = settings.makeup;
    auto gainLinked = compGainLinked, gainLeft = compGainLeft, gainRight = compGainRight;

    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto l = left[i];
        const auto r = right[i];
        const auto targetLeft = targetsLeft[i];
        const auto targetRight = targetsRight[i];

        // The target falls as the level rises, so the louder channel's target is the linked one.
        const auto targetLinked = std::fabs (l) >= std::fabs (r) ? targetLeft : targetRight;

        gainLinked = smoothing.step (gainLinked, targetLinked);
        gainLeft = smoothing.step (gainLeft, targetLeft);
        gainRight = smoothing.step (gainRight, targetRight);

        const auto a = dualAmount[i];
        left[i] = makeup * l * (a * gainLeft + (1.0f - a) * gainLinked);
        right[i] = makeup * r * (a * gainRight + (1.0f - a) * gainLinked);
    }

    compGainLinked = gainLinked;
    compGainLeft = gainLeft;
    compGainRight = gainRight;
}

void PedalCompressor::process (const CompressorSettings& settings, std::span<float> left, std::span<float> right,
                               BlockValues::Constant dualAmount) noexcept
{
    if (right.empty())
        processMono (settings, left);
    else
        processStereo (settings, left, right, dualAmount);
}

void PedalCompressor::process (const CompressorSettings& settings, std::span<float> left, std::span<float> right,
                               BlockValues::PerSample dualAmount) noexcept
{
    if (right.empty())
        processMono (settings, left);
    else
        processStereo (settings, left, right, dualAmount);
}

void PedalCompressor::handOverChannelMode (bool toDualMono) noexcept
{
    for (auto* gain : { &compGainLeft, &compGainRight, &compGainLinked })
        if (! std::isfinite (*gain))
            *gain = 1.0f;

    if (toDualMono)
        compGainLeft = compGainRight = compGainLinked;
    else
        compGainLinked = std::min (compGainLeft, compGainRight);
}
