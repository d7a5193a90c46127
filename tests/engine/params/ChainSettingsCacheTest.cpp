/*
 * Holds ChainSettingsCache to the uncached reader. After each change to the raw parameter values,
 * read must return settings identical, bit for bit, to readChainSettings on the same pointers. The
 * raw parameters are an array of pointers to atomic floats indexed by the ParameterIds constants.
 * The test writes new values through the atomics and reads twice after each write, then repeats
 * the comparison with some pointers null.
 */
#include "engine/params/ChainSettingsCache.h"
#include "engine/params/ChainSettingsReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace
{
    ::testing::AssertionResult sameBits (const ChainSettings& a, const ChainSettings& b)
    {
        // Floats are compared by bit pattern: +0 and -0 differ, and a NaN matches a NaN with the
        // same bits, which == would never allow.
        const auto bits = [] (float x)
        { return std::bit_cast<std::uint32_t> (x); };
        const auto same = bits (a.inputGainDb) == bits (b.inputGainDb) && bits (a.outputGainDb) == bits (b.outputGainDb)
                          && bits (a.sensitivity) == bits (b.sensitivity) && bits (a.divu) == bits (b.divu)
                          && bits (a.pedalOutputDb) == bits (b.pedalOutputDb) && bits (a.mix) == bits (b.mix)
                          && bits (a.delayMs) == bits (b.delayMs) && bits (a.hpfHz) == bits (b.hpfHz)
                          && bits (a.lpfHz) == bits (b.lpfHz) && a.limiterMode == b.limiterMode
                          && a.dualMono == b.dualMono && a.postPedal == b.postPedal
                          && a.polarityInverted == b.polarityInverted && a.bypass == b.bypass;
        if (same)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the settings differ";
    }
} // namespace

// After every change, including changes back to an earlier value and between values that compare
// equal as floats (signed zeros), the cached settings are those of the values now.
TEST (ChainSettingsCache, GivesTheSettingsOfTheCurrentValuesAfterEveryChange)
{
    using namespace ParameterIds;
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    // numRaw atomics start at zero, and each raw slot points at its own atomic; the cache sees
    // changes only through these pointers.
    std::array<std::atomic<float>, numRaw> values;
    ChainSettingsCache::RawParameters raw {};
    for (size_t i = 0; i < raw.size(); ++i)
    {
        values[i] = 0.0f;
        raw[i] = &values[i];
    }

    struct Step
    {
        int index;
        float value;
    };

    // Besides repeats and the two zeros, the steps write NaN twice, which never compares equal to
    // itself, set an infinite delay, move the limiter value between 1.4 and 1.6, and take the
    // high-pass to 0 and back.
    const Step steps[] = {
        { rawInputGain, 4.0f },
        { rawInputGain, 4.0f },
        { rawInputGain, -0.0f },
        { rawInputGain, 0.0f },
        { rawOutputGain, -40.0f },
        { rawSensitivity, 8.0f },
        { rawDivu, 70.0f },
        { rawPedalOutput, nan },
        { rawPedalOutput, nan },
        { rawPedalOutput, 3.0f },
        { rawMix, 55.0f },
        { rawDelay, inf },
        { rawHpf, 80.0f },
        { rawLpf, 12000.0f },
        { rawLimiter, 1.4f },
        { rawLimiter, 1.6f },
        { rawChannelMode, 1.0f },
        { rawFilterPlacement, 1.0f },
        { rawPolarity, 1.0f },
        { rawBypass, 1.0f },
        { rawBypass, 0.0f },
        { rawHpf, 0.0f },
        { rawHpf, 80.0f },
        { rawMix, -0.0f },
    };

    ChainSettingsCache cache;
    // A new cache must match before any value has changed.
    EXPECT_TRUE (sameBits (cache.read (raw), readChainSettings (raw)));

    for (const auto& step : steps)
    {
        values[(size_t) step.index] = step.value;
        EXPECT_TRUE (sameBits (cache.read (raw), readChainSettings (raw))) << step.index << " = " << step.value;
        // The second read, with nothing changed in between, must still match.
        EXPECT_TRUE (sameBits (cache.read (raw), readChainSettings (raw))) << step.index << " read again";
    }

    // Missing parameters read as their fallbacks, as readChainSettings reads them.
    raw[rawMix] = nullptr;
    raw[rawLimiter] = nullptr;
    // A new cache for the altered pointer array; changing Divu afterwards checks that the other
    // parameters still update while two are null.
    ChainSettingsCache withMissing;
    EXPECT_TRUE (sameBits (withMissing.read (raw), readChainSettings (raw)));
    values[rawDivu] = 20.0f;
    EXPECT_TRUE (sameBits (withMissing.read (raw), readChainSettings (raw)));
}
