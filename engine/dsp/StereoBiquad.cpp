#include "StereoBiquad.h"

void StereoBiquad::setCoefficients (const std::array<float, 6>& raw) noexcept
{
    const auto a0 = raw[3];
    coefficients = { raw[0] / a0, raw[1] / a0, raw[2] / a0, raw[4] / a0, raw[5] / a0 };
}

void StereoBiquad::process (float* left, float* right, int numSamples) noexcept
{
    const auto c = coefficients;
    auto stateLeft = states[0], stateRight = states[1];

    if (right == nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
            left[i] = processSample (c, stateLeft, left[i]);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = processSample (c, stateLeft, left[i]);
            right[i] = processSample (c, stateRight, right[i]);
        }
    }

    states = { stateLeft, stateRight };
}

void StereoBiquad::processCascade (StereoBiquad& first, StereoBiquad& second, float* left, float* right, int numSamples) noexcept
{
    const auto c1 = first.coefficients;
    const auto c2 = second.coefficients;
    auto firstLeft = first.states[0], firstRight = first.states[1];
    auto secondLeft = second.states[0], secondRight = second.states[1];

    if (right == nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
            left[i] = processSample (c2, secondLeft, processSample (c1, firstLeft, left[i]));
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[i] = processSample (c2, secondLeft, processSample (c1, firstLeft, left[i]));
            right[i] = processSample (c2, secondRight, processSample (c1, firstRight, right[i]));
        }
    }

    first.states = { firstLeft, firstRight };
    second.states = { secondLeft, secondRight };
}
