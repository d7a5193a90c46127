/*
 * Stores a biquad's coefficients divided by a0, dropping a0 itself.
 */
#include "StereoBiquad.h"

void StereoBiquad::setCoefficients (const std::array<float, 6>& raw) noexcept
{
    const auto a0 = raw[3];
    coefficients = { raw[0] / a0, raw[1] / a0, raw[2] / a0, raw[4] / a0, raw[5] / a0 };
}
