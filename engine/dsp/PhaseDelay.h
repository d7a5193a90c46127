#pragma once

#include <span>
#include <vector>

/** A two-channel delay line with linear interpolation, worked a block at a time: each sample of
    a block is written first, then read back with its own delay in samples, where a delay of 0
    returns the sample just written. */
class PhaseDelay
{
public:
    /** Allocates room for delays up to maxDelaySamples with blocks of up to maxBlockSize. */
    void prepare (int maxDelaySamples, int maxBlockSize);

    /** Clears the stored samples. */
    void reset() noexcept;

    /** Writes the block of one channel into the line; call for each channel, then advance(). */
    void write (int channel, std::span<const float> block) noexcept;

    /** Reads sample index of the last written block of a channel with a delay in samples,
        0..maxDelaySamples. */
    float read (int channel, int index, float delaySamples) const noexcept
    {
        const auto whole = (int) delaySamples;
        const auto fraction = delaySamples - (float) whole;
        const auto& line = lines[(size_t) channel];
        const auto newer = line[(size_t) ((writePosition + index - whole) & mask)];
        const auto older = line[(size_t) ((writePosition + index - whole - 1) & mask)];
        return newer + fraction * (older - newer);
    }

    /** Moves the write position past the block written last. */
    void advance (int numSamples) noexcept { writePosition = (writePosition + numSamples) & mask; }

private:
    std::vector<float> lines[2];
    int mask = 0;
    int writePosition = 0;
};
