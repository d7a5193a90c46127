#include "PhaseDelay.h"

#include <algorithm>

void PhaseDelay::prepare (int maxDelaySamples, int maxBlockSize)
{
    // A block is written before it is read, so the line holds the block, the longest delay and
    // the one older sample that the interpolation reads.
    const auto needed = std::max (0, maxDelaySamples) + std::max (1, maxBlockSize) + 2;
    int size = 1;
    while (size < needed)
        size *= 2;

    for (auto& line : lines)
        line.assign ((size_t) size, 0.0f);

    mask = size - 1;
    writePosition = 0;
}

void PhaseDelay::reset() noexcept
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);

    writePosition = 0;
}

void PhaseDelay::write (int channel, std::span<const float> block) noexcept
{
    auto& line = lines[(size_t) channel];
    auto position = writePosition;

    for (auto sample : block)
    {
        line[(size_t) position] = sample;
        position = (position + 1) & mask;
    }
}
