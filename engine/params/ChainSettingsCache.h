#pragma once

#include "ParameterIds.h"
#include "engine/dsp/ChainSettings.h"

#include <array>
#include <atomic>
#include <cstdint>

/** Reads the signal chain's settings for a block as readChainSettings does, but works them out
    only when a raw parameter value has changed since the last read; most blocks see none change.
    The settings are always those of the values just read. Real-time safe. */
class ChainSettingsCache
{
public:
    using RawParameters = std::array<std::atomic<float>*, ParameterIds::numRaw>;

    /** The settings for the raw values now. raw must name the same parameters on every call. */
    const ChainSettings& read (const RawParameters& raw) noexcept;

private:
    std::array<std::uint32_t, ParameterIds::numRaw> lastBits {};
    ChainSettings settings;
    bool valid = false;
};
