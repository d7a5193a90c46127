#pragma once

/** The chain's element-by-element loops over a block that call the float math: kept out of line
    so that each compiles into one tight vectorised loop of its own. */
namespace BlockKernels
{
    /** samples[i] = tanh (1.8 samples[i]). */
    void saturate (float* samples, int numSamples) noexcept;

    /** The same on interleaved frames (left, right), only where wetEnable[frame] > threshold. */
    void saturateWhere (float* frames, int numFrames, const float* wetEnable, float threshold) noexcept;

    /** The pedal compressor's gain target per sample: 1 at or below the threshold, else the
    inverse cube root of the squared overshoot, limited to 0..1. */
    void compressorTargets (const float* input, float* targets, int numSamples,
        float levelFloor, float threshold, float inverseThreshold) noexcept;
} // namespace BlockKernels
