#pragma once

#include <algorithm>
#include <cmath>

/** A value that moves linearly to a new target over a fixed number of samples, step by step
    (each step adds the same increment, the last lands exactly on the target). It follows the
    framework's linear SmoothedValue sample for sample; fill() produces a block of values in one
    tight loop instead of a call per sample. */
class LinearSmoother
{
public:
    /** Sets the ramp length to floor (seconds x rate) steps and stops any ramp at its target. */
    void reset (double sampleRate, double rampSeconds) noexcept
    {
        stepsToTarget = (int) std::floor (rampSeconds * sampleRate);
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (float value) noexcept
    {
        target = current = value;
        countdown = 0;
    }

    /** Starts a ramp from the current value to a new target; the same target changes nothing. */
    void setTargetValue (float value) noexcept
    {
        if (value == target)
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (value);
            return;
        }

        target = value;
        countdown = stepsToTarget;
        step = (target - current) / (float) countdown;
    }

    float getCurrentValue() const noexcept { return current; }
    float getTargetValue() const noexcept { return target; }
    bool isSmoothing() const noexcept { return countdown > 0; }

    float getNextValue() noexcept
    {
        if (countdown <= 0)
            return target;

        --countdown;
        current = countdown > 0 ? current + step : target;
        return current;
    }

    /** Moves on numSamples steps at once (the increment times the count). */
    void skip (int numSamples) noexcept
    {
        if (numSamples >= countdown)
        {
            setCurrentAndTargetValue (target);
            return;
        }

        current += step * (float) numSamples;
        countdown -= numSamples;
    }

    /** Moves on numSamples steps one at a time, as numSamples calls of getNextValue would. */
    void advance (int numSamples) noexcept
    {
        const auto adds = std::clamp (countdown - 1, 0, numSamples);
        for (int i = 0; i < adds; ++i)
            current += step;

        countdown -= adds;
        if (adds < numSamples)
            setCurrentAndTargetValue (target);
    }

    /** Writes the next numSamples values, as getNextValue would return them. */
    void fill (float* values, int numSamples) noexcept
    {
        const auto adds = std::clamp (countdown - 1, 0, numSamples);
        auto value = current;

        for (int i = 0; i < adds; ++i)
        {
            value += step;
            values[i] = value;
        }

        current = value;
        countdown -= adds;

        if (adds < numSamples)
        {
            current = target;
            countdown = 0;
            std::fill (values + adds, values + numSamples, target);
        }
    }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};
