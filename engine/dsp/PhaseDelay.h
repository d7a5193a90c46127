#pragma once

#include "AlwaysInline.h"
#include "Float4.h"

#include <vector>

/** A two-channel delay line with linear interpolation, worked a block at a time: each frame of a
    block is written, then read back with a delay in samples, where a delay of 0 returns the frame
    just written. Frames are left in lane 0 and right in lane 1. */
class PhaseDelay
{
public:
    /** Allocates room for delays up to maxDelaySamples with blocks of up to maxBlockSize. */
    void prepare (int maxDelaySamples, int maxBlockSize);

    /** Clears the stored samples. */
    void reset() noexcept;

    /** Writes frame index of the current block. */
    TRIMBEL_ALWAYS_INLINE void write (int index, Float4 frame) noexcept
    {
        auto* slot = line.data() + 2 * ((writePosition + index) & mask);
        slot[0] = frame[0];
        slot[1] = frame[1];
    }

    /** Reads frame index of the current block, written before, with a delay in samples,
        0..maxDelaySamples. */
    TRIMBEL_ALWAYS_INLINE Float4 read (int index, float delaySamples) const noexcept
    {
        const auto whole = (int) delaySamples;
        const auto fraction = delaySamples - (float) whole;
        const auto* newer = line.data() + 2 * ((writePosition + index - whole) & mask);
        const auto* older = line.data() + 2 * ((writePosition + index - whole - 1) & mask);
        const auto n = F4::pair (newer[0], newer[1]);
        const auto o = F4::pair (older[0], older[1]);
        return n + fraction * (o - n);
    }

    /** Moves the write position past the block written last. */
    void advance (int numSamples) noexcept { writePosition = (writePosition + numSamples) & mask; }

private:
    std::vector<float> line; // interleaved left, right
    int mask = 0;
    int writePosition = 0;
};
