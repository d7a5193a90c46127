#pragma once

#include "AlwaysInline.h"
#include "BlockValues.h"
#include "Float4.h"

#include <cmath>
#include <span>
#include <vector>

/** The pedal compressor's per-block settings, from "Sensitivity" and "Divu". */
struct CompressorSettings
{
    float threshold = 1.0f;
    float inverseThreshold = 1.0f;
    float makeup = 1.0f;
    float levelFloor = 1.0e-12f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;

    /** sensitivity 0..10, divu 0..100 (the smoothed value at the block start). */
    static CompressorSettings make (float sensitivity, float divu, float sampleRate) noexcept;
};

/** A feed-forward compressor with a fixed 3:1 law and a hard knee: its gain is the inverse cube
    root of the squared overshoot over the threshold, smoothed with separate attack and release.
    On two channels three detectors run side by side (linked on the louder channel, left, right)
    and the dual-mono amount blends the linked gain into the channels' own. */
class PedalCompressor
{
public:
    /** Allocates scratch space for blocks of up to maxBlockSize frames. */
    void prepare (int maxBlockSize);

    /** Sets all three gains back to 1 (no reduction). */
    void reset() noexcept;

    /** The gain that a detector moves towards for a level (linear, not negative). */
    static float gainTarget (const CompressorSettings& settings, float level) noexcept;

    /** Compresses a block of one or two channels in place (right empty on a mono bus). dualAmount
        is 0 (linked) to 1 (independent channels) and is ignored on mono. Blocks longer than
        prepared are worked in parts. */
    void process (const CompressorSettings& settings, std::span<float> left, std::span<float> right, float dualAmount) noexcept;

    /** Compresses interleaved frames (left, right) in place and hands each compressed frame to
        after (index, frame) in the same loop, so the caller's next stages need no extra pass.
        On mono the right samples are ignored. At most the prepared number of frames. */
    template <bool stereo, typename DualAmount, typename After>
    void processFrames (const CompressorSettings& settings, float* frames, int numFrames, DualAmount dualAmount, After&& after) noexcept;

    /** The channel-mode hand-over: repairs non-finite gains, then lets the linked detector take
        over the stronger reduction (to linked) or the channels take the linked gain (to dual). */
    void handOverChannelMode (bool toDualMono) noexcept;

    float compGainLeft = 1.0f, compGainRight = 1.0f, compGainLinked = 1.0f;

private:
    void computeTargets (const CompressorSettings&, const float* input, int numSamples) noexcept;

    std::vector<float> targets, scratch;
};

template <bool stereo, typename DualAmount, typename After>
TRIMBEL_ALWAYS_INLINE void PedalCompressor::processFrames (const CompressorSettings& settings, float* frames, int numFrames,
    DualAmount dualAmount, After&& after) noexcept
{
    computeTargets (settings, frames, 2 * numFrames);
    const auto makeup = settings.makeup;
    const auto attack = settings.attackCoefficient, release = settings.releaseCoefficient;

    if constexpr (!stereo)
    {
        const auto oneMinusAttack = 1.0f - attack, oneMinusRelease = 1.0f - release;
        auto gain = compGainLeft;

        for (size_t i = 0; i < (size_t) numFrames; ++i)
        {
            const auto target = targets[2 * i];
            const auto attacking = gain > target;
            gain = target * (attacking ? oneMinusAttack : oneMinusRelease) + gain * (attacking ? attack : release);

            auto frame = F4::pair (gain * makeup * frames[2 * i], 0.0f);
            after (i, frame);
            frames[2 * i] = frame[0];
        }

        compGainLeft = gain;
    }
    else
    {
        // Lanes: linked, left, right detector.
        const auto keepAttack = F4::broadcast (attack), keepRelease = F4::broadcast (release);
        const auto takeAttack = F4::broadcast (1.0f - attack), takeRelease = F4::broadcast (1.0f - release);
        auto gains = Float4 { compGainLinked, compGainLeft, compGainRight, 1.0f };

        for (size_t i = 0; i < (size_t) numFrames; ++i)
        {
            const auto l = frames[2 * i], r = frames[2 * i + 1];
            const auto targetLeft = targets[2 * i], targetRight = targets[2 * i + 1];

            // The target falls as the level rises, so the louder channel's target is the linked one.
            const auto targetLinked = std::fabs (l) >= std::fabs (r) ? targetLeft : targetRight;
            const auto target = Float4 { targetLinked, targetLeft, targetRight, 1.0f };

            const auto attacking = gains > target;
            gains = target * F4::select (attacking, takeAttack, takeRelease) + gains * F4::select (attacking, keepAttack, keepRelease);

            const auto a = dualAmount[i];
            const auto own = __builtin_shuffle (gains, Int4 { 1, 2, 3, 3 });
            const auto linked = __builtin_shuffle (gains, Int4 { 0, 0, 0, 0 });
            auto frame = makeup * F4::pair (l, r) * (a * own + (1.0f - a) * linked);
            after (i, frame);
            frames[2 * i] = frame[0];
            frames[2 * i + 1] = frame[1];
        }

        compGainLinked = gains[0];
        compGainLeft = gains[1];
        compGainRight = gains[2];
    }
}
