#pragma once

#include "BlockValues.h"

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
    /** Allocates scratch space for blocks of up to maxBlockSize samples. */
    void prepare (int maxBlockSize);

    /** Sets all three gains back to 1 (no reduction). */
    void reset() noexcept;

    /** The gain that a detector moves towards for a level (linear, not negative). */
    static float gainTarget (const CompressorSettings& settings, float level) noexcept;

    /** Compresses a block in place. right is empty on a mono bus. dualAmount is 0 (linked) to 1
        (independent channels) and is ignored on mono. */
    void process (const CompressorSettings& settings, std::span<float> left, std::span<float> right,
                  BlockValues::Constant dualAmount) noexcept;
    void process (const CompressorSettings& settings, std::span<float> left, std::span<float> right,
                  BlockValues::PerSample dualAmount) noexcept;

    /** The channel-mode hand-over: repairs non-finite gains, then lets the linked detector take
        over the stronger reduction (to linked) or the channels take the linked gain (to dual). */
    void handOverChannelMode (bool toDualMono) noexcept;

    float compGainLeft = 1.0f, compGainRight = 1.0f, compGainLinked = 1.0f;

private:
    template <typename DualAmount>
    void processStereo (const CompressorSettings&, std::span<float>, std::span<float>, DualAmount) noexcept;
    void processMono (const CompressorSettings&, std::span<float>) noexcept;
    void computeTargets (const CompressorSettings&, std::span<const float> input, float* targets) noexcept;

    std::vector<float> targetsLeft, targetsRight;
};
