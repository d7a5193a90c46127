#include "BlockKernels.h"

#include "Avx2Target.h"
#include "FloatMath.h"

#include <algorithm>
#include <cmath>

namespace BlockKernels
{
    namespace
    {
        TRIMBEL_ALWAYS_INLINE void saturateLoop (float* samples, int numSamples) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
                samples[i] = FloatMath::tanh (1.8f * samples[i]);
        }

        TRIMBEL_ALWAYS_INLINE void saturateWhereLoop (float* frames, int numFrames, const float* wetEnable, float threshold) noexcept
        {
            for (int i = 0; i < numFrames; ++i)
            {
                const auto on = wetEnable[i] > threshold;
                const auto left = frames[2 * i], right = frames[2 * i + 1];
                const auto saturatedLeft = FloatMath::tanh (1.8f * left);
                const auto saturatedRight = FloatMath::tanh (1.8f * right);
                frames[2 * i] = on ? saturatedLeft : left;
                frames[2 * i + 1] = on ? saturatedRight : right;
            }
        }

        TRIMBEL_ALWAYS_INLINE void targetsLoop (const float* input, float* targets, int numSamples,
            float levelFloor, float threshold, float inverseThreshold) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto level = std::max (std::fabs (input[i]), levelFloor);
                const auto over = level * inverseThreshold;
                const auto reduced = std::min (std::max (FloatMath::inverseCubeRoot (over * over), 0.0f), 1.0f);
                targets[i] = level > threshold ? reduced : 1.0f;
            }
        }

        bool detectAvx2() noexcept
        {
#if TRIMBEL_HAS_AVX2_COPY
            __builtin_cpu_init();
            return __builtin_cpu_supports ("avx2");
#else
            return false;
#endif
        }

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
