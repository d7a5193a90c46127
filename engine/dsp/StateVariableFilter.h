#pragma once

#include "AlwaysInline.h"
#include "Float4.h"
#include "FloatMath.h"

/** The coefficients of a topology-preserving state-variable filter for one cut-off. */
struct SvfCoefficients
{
    float g = 0.0f; // tan (pi x cut-off / rate)
    float h = 1.0f; // 1 / (1 + R2 g + g^2)
    float gPlusR2 = 0.0f; // g + R2

    /** Resonance 1 / sqrt 2, so R2 = sqrt 2. The cut-off must lie below half the rate. */
    TRIMBEL_ALWAYS_INLINE static SvfCoefficients forCutoff (float cutoffHz, double sampleRate) noexcept
    {
        constexpr auto r2 = 1.41421356237309504880f; // 1 / resonance

        SvfCoefficients c;
        c.g = FloatMath::tanPi ((double) cutoffHz / sampleRate);
        c.h = (float) (1.0 / (1.0 + (double) (r2 * c.g) + (double) (c.g * c.g)));
        c.gPlusR2 = c.g + r2;
        return c;
    }
};

/** A two-channel topology-preserving (trapezoidal) state-variable filter with a fixed output:
    the high-pass or the low-pass response, second order. The coefficients are passed in per
    frame, so a ramping cut-off costs no more than a changed argument. The state holds the left
    channel in lane 0 and the right in lane 1. */
template <bool isHighPass>
class StateVariableFilter
{
public:
    struct State
    {
        Float4 s1 {}, s2 {};
    };

    /** Clears both channels' state. */
    void reset() noexcept { filterState = {}; }

    State& state() noexcept { return filterState; }

    /** Filters one frame: lane 0 left, lane 1 right. */
    TRIMBEL_ALWAYS_INLINE static Float4 processFrame (State& state, Float4 input, const SvfCoefficients& c) noexcept
    {
        const auto yHP = c.h * (input - state.s1 * c.gPlusR2 - state.s2);
        const auto yBP = yHP * c.g + state.s1;
        state.s1 = yHP * c.g + yBP;
        const auto yLP = yBP * c.g + state.s2;
        state.s2 = yBP * c.g + yLP;

        if constexpr (isHighPass)
            return yHP;
        else
            return yLP;
    }

private:
    State filterState;
};

using HighPassSvf = StateVariableFilter<true>;
using LowPassSvf = StateVariableFilter<false>;
