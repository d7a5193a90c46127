/*
 * Each kernel's loop body is written once as an always-inline function and then instantiated
 * twice: once plain, and once under the AVX2 target attribute. The public entry points choose a
 * copy by a flag that is detected once during static initialisation. Both copies perform the same
 * per-element arithmetic, so the choice affects speed but not the output. The detail functions
 * give tests direct access to each copy.
 */
#include "BlockKernels.h"

#include "Avx2Target.h"
#include "FloatMath.h"

#include <algorithm>
#include <cmath>

namespace BlockKernels
{
    namespace
    {
        // In place and element by element, so the loop has no dependencies between samples and
        // vectorises; for example, 0.5 becomes tanh(0.9), about 0.716.
        TRIMBEL_ALWAYS_INLINE void saturateLoop (float* samples, int numSamples) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
                samples[i] = FloatMath::tanh (1.8f * samples[i]);
        }

        // Saturates every sample of a chunk in one contiguous loop (which vectorises like
        // saturateLoop), then keeps the results only in the frames where the wet signal is on.
        TRIMBEL_ALWAYS_INLINE void saturateWhereLoop (float* frames, int numFrames, const float* wetEnable, float threshold) noexcept
        {
            // Working in 64-frame chunks keeps the scratch buffer at 128 floats on the stack,
            // whatever numFrames is.
            constexpr int chunkFrames = 64;
            float saturated[2 * chunkFrames];

            for (int start = 0; start < numFrames; start += chunkFrames)
            {
                // The last chunk can be short: 100 frames run as 64 and then 36.
                const auto count = std::min (chunkFrames, numFrames - start);
                // Frames are interleaved, so frame start begins at float 2*start.
                auto* chunk = frames + 2 * start;

                // Every sample is saturated, including frames that will be thrown away, so this
                // loop stays branch-free.
                for (int i = 0; i < 2 * count; ++i)
                    saturated[i] = FloatMath::tanh (1.8f * chunk[i]);

                for (int i = 0; i < count; ++i)
                {
                    // Strictly greater: frames at or below the threshold keep their original
                    // samples.
                    if (wetEnable[start + i] > threshold)
                    {
                        chunk[2 * i] = saturated[2 * i];
                        chunk[2 * i + 1] = saturated[2 * i + 1];
                    }
                }
            }
        }

        TRIMBEL_ALWAYS_INLINE void targetsLoop (const float* input, float* targets, int numSamples,
            float levelFloor, float threshold, float inverseThreshold) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
            {
                // Raising the level to at least levelFloor means that, with a positive floor,
                // inverseCubeRoot receives a positive input.
                const auto level = std::max (std::fabs (input[i]), levelFloor);
                const auto over = level * inverseThreshold;
                // This is over^(-2/3), clamped to 0..1; for example, with threshold 0.5 and level
                // 1, over is 2 and reduced is 4^(-1/3), about 0.63.
                const auto reduced = std::min (std::max (FloatMath::inverseCubeRoot (over * over), 0.0f), 1.0f);
                // The reduced value is computed for every sample and only selected here, which
                // keeps the loop free of branches.
                targets[i] = level > threshold ? reduced : 1.0f;
            }
        }

        bool detectAvx2() noexcept
        {
#if TRIMBEL_HAS_AVX2_COPY
            // __builtin_cpu_init is called first because this runs during static initialisation,
            // possibly before the runtime's own processor detection has run.
            __builtin_cpu_init();
            return __builtin_cpu_supports ("avx2");
#else
            return false;
#endif
        }

        // Evaluated once during static initialisation; each entry point below reads it to choose a
        // copy.
        const bool avx2 = detectAvx2();
    } // namespace

    namespace detail
    {
        void saturateGeneric (float* samples, int numSamples) noexcept
        {
            saturateLoop (samples, numSamples);
        }

        TRIMBEL_AVX2_TARGET void saturateAvx2 (float* samples, int numSamples) noexcept
        {
            saturateLoop (samples, numSamples);
        }

        void saturateWhereGeneric (float* frames, int numFrames, const float* wetEnable, float threshold) noexcept
        {
            saturateWhereLoop (frames, numFrames, wetEnable, threshold);
        }

        TRIMBEL_AVX2_TARGET void saturateWhereAvx2 (float* frames, int numFrames, const float* wetEnable, float threshold) noexcept
        {
            saturateWhereLoop (frames, numFrames, wetEnable, threshold);
        }

        void compressorTargetsGeneric (const float* input, float* targets, int numSamples,
            float levelFloor, float threshold, float inverseThreshold) noexcept
        {
            targetsLoop (input, targets, numSamples, levelFloor, threshold, inverseThreshold);
        }

        TRIMBEL_AVX2_TARGET void compressorTargetsAvx2 (const float* input, float* targets, int numSamples,
            float levelFloor, float threshold, float inverseThreshold) noexcept
        {
            targetsLoop (input, targets, numSamples, levelFloor, threshold, inverseThreshold);
        }
    } // namespace detail

    bool usesAvx2() noexcept { return avx2; }

    void saturate (float* samples, int numSamples) noexcept
    {
        if (avx2)
            detail::saturateAvx2 (samples, numSamples);
        else
            detail::saturateGeneric (samples, numSamples);
    }

    void saturateWhere (float* frames, int numFrames, const float* wetEnable, float threshold) noexcept
    {
        if (avx2)
            detail::saturateWhereAvx2 (frames, numFrames, wetEnable, threshold);
        else
            detail::saturateWhereGeneric (frames, numFrames, wetEnable, threshold);
    }

    void compressorTargets (const float* input, float* targets, int numSamples,
        float levelFloor, float threshold, float inverseThreshold) noexcept
    {
        if (avx2)
            detail::compressorTargetsAvx2 (input, targets, numSamples, levelFloor, threshold, inverseThreshold);
        else
            detail::compressorTargetsGeneric (input, targets, numSamples, levelFloor, threshold, inverseThreshold);
    }
} // namespace BlockKernels
