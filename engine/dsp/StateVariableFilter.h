#pragma once

#include "FloatMath.h"

#include <array>
#include <cstddef>

/** The coefficients of a topology-preserving state-variable filter for one cut-off. */
struct SvfCoefficients
{
    float g = 0.0f;       // tan (pi x cut-off / rate)
    float h = 1.0f;       // 1 / (1 + R2 g + g^2)
    float gPlusR2 = 0.0f; // g + R2

    /** Resonance 1 / sqrt 2, so R2 = sqrt 2. The cut-off must lie below half the rate. */
    static SvfCoefficients forCutoff (float cutoffHz, double sampleRate) noexcept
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
    sample, so a ramping cut-off costs no more than a changed argument. Block loops copy the
    state out (state()), run processSample on the copy and put it back. */
template <bool isHighPass>
class StateVariableFilter
{
public:
    struct State
    {
        float s1 = 0.0f, s2 = 0.0f;
    };

    /** Clears both channels' state. */
    void reset() noexcept { states = {}; }

    State& state (int channel) noexcept { return states[(size_t) channel]; }

    static float processSample (State& state, float input, const SvfCoefficients& c) noexcept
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
    std::array<State, 2> states {};
};

using HighPassSvf = StateVariableFilter<true>;
using LowPassSvf = StateVariableFilter<false>;
