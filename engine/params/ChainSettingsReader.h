#pragma once

#include "ParameterIds.h"
#include "engine/dsp/ChainSettings.h"

#include <array>
#include <atomic>

/** Reads the signal chain's settings for one block from the raw parameter values (in the order of
    ParameterIds::raw) by the reading rules: missing or non-finite values give the fallbacks. */
ChainSettings readChainSettings (const std::array<std::atomic<float>*, ParameterIds::numRaw>& raw) noexcept;
