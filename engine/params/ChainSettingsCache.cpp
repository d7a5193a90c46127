#include "ChainSettingsCache.h"

#include "ChainSettingsReader.h"

#include <bit>

const ChainSettings& ChainSettingsCache::read (const RawParameters& raw) noexcept
{
    // Each value is loaded once and compared by its bits, so a NaN or a signed zero counts as
    // unchanged only when it is the very same value.
    std::array<std::uint32_t, ParameterIds::numRaw> bits;
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = raw[i] != nullptr ? std::bit_cast<std::uint32_t> (raw[i]->load (std::memory_order_relaxed)) : 0;

    if (valid && bits == lastBits)
        return settings;

    // The settings of exactly the values compared, even if a parameter moves meanwhile.
    std::array<std::atomic<float>, ParameterIds::numRaw> values;
    RawParameters loaded {};
    for (size_t i = 0; i < bits.size(); ++i)
    {
        values[i].store (std::bit_cast<float> (bits[i]), std::memory_order_relaxed);
        loaded[i] = raw[i] != nullptr ? &values[i] : nullptr;
    }

    settings = readChainSettings (loaded);
    lastBits = bits;
    valid = true;
    return settings;
}
