#pragma once

#include <array>
#include <cstddef>

/** A second-order IIR section in transposed direct form II for two channels that share one set
    of coefficients. The block functions keep the state in registers for the whole block. */
class StereoBiquad
{
public:
    struct Coefficients
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    struct State
    {
        float s1 = 0.0f, s2 = 0.0f;
    };

    /** Takes coefficients in the order b0, b1, b2, a0, a1, a2 and normalises them by a0. */
    void setCoefficients (const std::array<float, 6>& coefficients) noexcept;

    /** Clears both channels' state. */
    void reset() noexcept { states = {}; }

    /** Filters a block in place; right may be null (mono). */
    void process (float* left, float* right, int numSamples) noexcept;

    /** Filters a block through first and then second, in one pass; right may be null. */
    static void processCascade (StereoBiquad& first, StereoBiquad& second, float* left, float* right, int numSamples) noexcept;

    static float processSample (const Coefficients& c, State& state, float input) noexcept
    {
        const auto output = c.b0 * input + state.s1;
        state.s1 = (c.b1 * input) - (c.a1 * output) + state.s2;
        state.s2 = (c.b2 * input) - (c.a2 * output);
        return output;
    }

private:
    Coefficients coefficients;
    std::array<State, 2> states {};
};
