/*
 * Turns the two pedal controls into compressor settings and drives the compressor over plain left
 * and right buffers. make maps sensitivity and divu to a threshold, a makeup gain and attack and
 * release coefficients. process copies the channels into the interleaved scratch buffer in parts
 * no longer than prepare allowed, runs processFrames on each part with a constant dual amount and
 * no extra stage, then copies the results back. The three detector gains persist between calls in
 * the public members; reset sets them to 1 and handOverChannelMode adjusts them. prepare must run
 * before process, since the part length comes from the scratch size.
 */
#include "PedalCompressor.h"
#include "DetectorGains.h"

#include "BlockKernels.h"
#include "FloatMath.h"

#include <algorithm>
#include <cmath>

namespace
{
    float decibelsToGain (float decibels) noexcept
    {
        // Levels at or below -100 dB give exactly 0 rather than a tiny power of ten; -20 dB gives
        // 10^-1 = 0.1.
        return decibels > -100.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
    }

    float timeCoefficient (float milliseconds, float sampleRate) noexcept
    {
        // One-pole coefficient exp(-1 / time in samples), with the time floored at one sample. For
        // example, 1 ms at 48000 Hz is 48 samples, giving exp(-1/48) ≈ 0.979.
        return std::exp (-1.0f / std::max (1.0f, milliseconds * 0.001f * sampleRate));
    }

} // namespace

CompressorSettings CompressorSettings::make (float sensitivity, float divu, float sampleRate) noexcept
{
    // Both controls are brought to 0..1, so out-of-range inputs are held at the ends of the curves
    // below.
    const auto s = std::clamp (sensitivity / 10.0f, 0.0f, 1.0f);
    const auto n = std::clamp (divu, 0.0f, 100.0f) * 0.01f;

    // The threshold falls from -10 dB at sensitivity 0 to -40 dB at 10. Divu above half lowers it
    // by up to 6 dB more, so sensitivity 10 with divu 100 gives -40 - 6 = -46 dB.
    auto thresholdDb = -10.0f - 30.0f * s;
    if (n > 0.5f)
        thresholdDb -= 12.0f * (n - 0.5f);

    // Makeup gain rises with sensitivity, from 3 dB to 12 dB.
    const auto makeupDb = 3.0f + 9.0f * s;

    CompressorSettings settings;
    settings.threshold = decibelsToGain (thresholdDb);
    settings.inverseThreshold = 1.0f / std::max (1.0e-12f, settings.threshold);
    settings.makeup = decibelsToGain (makeupDb);

    // Both curves meet at divu 50: attack goes 1 to 3 ms, then 3 to 40 ms; release goes 30 to 180
    // ms, then 180 to 500 ms.
    const auto attackMs = n <= 0.5f ? 1.0f + 4.0f * n : 3.0f + 74.0f * (n - 0.5f);
    const auto releaseMs = n <= 0.5f ? 30.0f + 300.0f * n : 180.0f + 640.0f * (n - 0.5f);
    settings.attackCoefficient = timeCoefficient (attackMs, sampleRate);
    settings.releaseCoefficient = timeCoefficient (releaseMs, sampleRate);
    return settings;
}

void PedalCompressor::prepare (int maxBlockSize)
{
    // Two floats per frame, because frames are interleaved left and right.
    targets.assign ((size_t) (2 * std::max (1, maxBlockSize)), 1.0f);
    scratch.assign ((size_t) (2 * std::max (1, maxBlockSize)), 0.0f);
}

void PedalCompressor::reset() noexcept
{
    compGainLeft = compGainRight = compGainLinked = 1.0f;
}

float PedalCompressor::gainTarget (const CompressorSettings& settings, float level) noexcept
{
    const auto floored = std::max (level, settings.levelFloor);
    // A NaN level also takes this path: std::max returns the NaN, the comparison fails, and the
    // target is 1, meaning no reduction.
    if (!(floored > settings.threshold))
        return 1.0f;

    const auto over = floored * settings.inverseThreshold;
    // over^(-2/3) is the 3:1 law. A level twice the threshold gives over = 2 and 4^(-1/3) ≈ 0.63,
    // which is about -4 dB. That leaves 6 dB of overshoot as 2 dB.
    return std::clamp (FloatMath::inverseCubeRoot (over * over), 0.0f, 1.0f);
}

void PedalCompressor::computeTargets (const CompressorSettings& settings, const float* input, int numSamples) noexcept
{
    BlockKernels::compressorTargets (input, targets.data(), numSamples, settings.levelFloor, settings.threshold,
        settings.inverseThreshold);
}

void PedalCompressor::process (const CompressorSettings& settings, std::span<float> left, std::span<float> right, float dualAmount) noexcept
{
    const auto capacity = scratch.size() / 2;
    // An empty right span means a mono bus. Its right slots are filled with 0 so the interleaved
    // layout stays the same.
    const auto stereo = !right.empty();

    for (size_t offset = 0; offset < left.size(); offset += capacity)
    {
        const auto count = std::min (capacity, left.size() - offset);
        for (size_t i = 0; i < count; ++i)
        {
            scratch[2 * i] = left[offset + i];
            scratch[2 * i + 1] = stereo ? right[offset + i] : 0.0f;
        }

        // process adds no stage after the compressor, so each frame is left as the compressor
        // produced it.
        const auto unchanged = [] (size_t, Float4&) noexcept {};
        if (stereo)
            processFrames<true> (settings, scratch.data(), (int) count, BlockValues::Constant { dualAmount }, unchanged);
        else
            processFrames<false> (settings, scratch.data(), (int) count, BlockValues::Constant { dualAmount }, unchanged);

        for (size_t i = 0; i < count; ++i)
        {
            left[offset + i] = scratch[2 * i];
            if (stereo)
                right[offset + i] = scratch[2 * i + 1];
        }
    }
}

void PedalCompressor::handOverChannelMode (bool toDualMono) noexcept
{
    // The shared hand-over code works directly on the three stored gains.
    DetectorGains::handOverChannelMode (compGainLeft, compGainRight, compGainLinked, toDualMono);
}
