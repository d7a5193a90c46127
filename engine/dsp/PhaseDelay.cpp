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

    line.assign ((size_t) (2 * size), 0.0f);
    mask = size - 1;
    writePosition = 0;
}

void PhaseDelay::reset() noexcept
{
    std::fill (line.begin(), line.end(), 0.0f);
    writePosition = 0;
}
