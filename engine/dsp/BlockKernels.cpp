#include "BlockKernels.h"

#include "FloatMath.h"

#include <algorithm>
#include <cmath>

namespace BlockKernels
{
    void saturate (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            samples[i] = FloatMath::tanh (1.8f * samples[i]);
    }

    void saturateWhere (float* frames, int numFrames, const float* wetEnable, float threshold) noexcept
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

    void compressorTargets (const float* input, float* targets, int numSamples,
        float levelFloor, float threshold, float inverseThreshold) noexcept
    {
        // Written without a branch so the loop vectorises.
        for (int i = 0; i < numSamples; ++i)
        {
            const auto level = std::max (std::fabs (input[i]), levelFloor);
            const auto over = level * inverseThreshold;
            const auto reduced = std::min (std::max (FloatMath::inverseCubeRoot (over * over), 0.0f), 1.0f);
            targets[i] = level > threshold ? reduced : 1.0f;
        }
    }
} // namespace BlockKernels
