#pragma once

#include <atomic>

/** How the signal processing reads a raw parameter value, once per block: a missing pointer or a
    value that is not finite gives the parameter's fallback, then the result is limited. */
namespace ParameterReading
{
    using Raw = const std::atomic<float>*;

    float readFloat (Raw raw, float fallback, float minimum, float maximum) noexcept;
    int readIndex (Raw raw, int maximum) noexcept;
    bool readSwitch (Raw raw) noexcept;

    float gainDb (Raw raw) noexcept;
    float sensitivity (Raw raw) noexcept;
    float divu (Raw raw) noexcept;
    float pedalOutputDb (Raw raw) noexcept;
    float mixFraction (Raw raw) noexcept;
    float delayMs (Raw raw) noexcept;
    int limiterMode (Raw raw) noexcept;
    int choiceOfTwo (Raw raw) noexcept;
    float hpfHz (Raw raw) noexcept;
    float lpfHz (Raw raw) noexcept;
} // namespace ParameterReading
