#pragma once

#include "AlwaysInline.h"
#include "Float4.h"

#include <array>

/** A second-order IIR section in transposed direct form II for two channels that share one set
    of coefficients. The state holds the left channel in lane 0 and the right in lane 1. */
class StereoBiquad
{
public:
    struct Coefficients
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    struct State
    {
        Float4 s1 {}, s2 {};
    };

    /** Takes coefficients in the order b0, b1, b2, a0, a1, a2 and normalises them by a0. */
    void setCoefficients (const std::array<float, 6>& coefficients) noexcept;

    /** Clears both channels' state. */
    void reset() noexcept { filterState = {}; }

    const Coefficients& getCoefficients() const noexcept { return coefficients; }
    State& state() noexcept { return filterState; }

    /** Filters one frame: lane 0 left, lane 1 right. */
    TRIMBEL_ALWAYS_INLINE static Float4 processFrame (const Coefficients& c, State& state, Float4 input) noexcept
    {
        const auto output = (c.b0 * input) + state.s1;
        state.s1 = (c.b1 * input) - (c.a1 * output) + state.s2;
        state.s2 = (c.b2 * input) - (c.a2 * output);
        return output;
    }

private:
    Coefficients coefficients;
    State filterState;
};
