#pragma once

/** The chain's element-by-element loops over a block that call the float math, kept out of line
    so that each compiles into one tight vectorised loop. On processors with AVX2 they run a copy
    compiled for it, which does twice the elements per instruction. The arithmetic per element is
    the same in both copies (no fused multiply-add), so the results are the same bit for bit on
    every machine. */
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

    /** Whether the AVX2 copies are in use on this machine. */
    bool usesAvx2() noexcept;

    /** The two copies, for tests that hold them against each other. */
    namespace detail
    {
        void saturateGeneric (float*, int) noexcept;
        void saturateAvx2 (float*, int) noexcept;
        void saturateWhereGeneric (float*, int, const float*, float) noexcept;
        void saturateWhereAvx2 (float*, int, const float*, float) noexcept;
        void compressorTargetsGeneric (const float*, float*, int, float, float, float) noexcept;
        void compressorTargetsAvx2 (const float*, float*, int, float, float, float) noexcept;
    } // namespace detail
} // namespace BlockKernels
