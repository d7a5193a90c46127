#pragma once

#include <algorithm>
#include <cmath>

namespace DetectorGains
{
    /** Carries the gain reduction across a change of channel mode so the level does not jump:
        entering dual mono both channels start from the linked gain; leaving it the linked gain
        starts from the deeper of the two. A gain that is not finite restarts at unity. */
    inline void handOverChannelMode (float& left, float& right, float& linked, bool toDualMono) noexcept
    {
        for (auto* gain : { &left, &right, &linked })
            if (!std::isfinite (*gain))
                *gain = 1.0f;

        if (toDualMono)
            left = right = linked;
        else
            linked = std::min (left, right);
    }
} // namespace DetectorGains
