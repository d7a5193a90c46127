#pragma once

#include <array>

/** The parameter IDs. They are stored in host projects and preset files: never rename one. */
namespace ParameterIds
{
    inline constexpr const char* bypassOn = "bypassOn";
    inline constexpr const char* inputGain = "inputGain";
    inline constexpr const char* outputGain = "outputGain";
    inline constexpr const char* divuPedalSensitivity = "divuPedalSensitivity";
    inline constexpr const char* divuPedalDivu = "divuPedalDivu";
    inline constexpr const char* divuPedalOutput = "divuPedalOutput";
    inline constexpr const char* limiterButton = "limiterButton";
    inline constexpr const char* channelMode = "channelMode";
    inline constexpr const char* filterButton = "filterButton";
    inline constexpr const char* wetPolarity = "wetPolarity";
    inline constexpr const char* msDelayForPhase = "msDelayForPhase";
    inline constexpr const char* hpfHz = "hpfHz";
    inline constexpr const char* lpfHz = "lpfHz";
    inline constexpr const char* globalMix = "globalMix";

    inline constexpr int numTracked = 13;

    /** Every parameter but "bypassOn", in the order of the slot baselines. */
    inline constexpr std::array<const char*, numTracked> tracked {
        inputGain, outputGain, divuPedalSensitivity, divuPedalOutput, divuPedalDivu,
        limiterButton, filterButton, hpfHz, lpfHz, wetPolarity, msDelayForPhase,
        globalMix, channelMode
    };

    inline constexpr int numRaw = 14;

    /** The order in which the processor caches the raw value pointers. */
    enum RawIndex
    {
        rawInputGain,
        rawSensitivity,
        rawDivu,
        rawPedalOutput,
        rawOutputGain,
        rawBypass,
        rawLimiter,
        rawChannelMode,
        rawFilterPlacement,
        rawHpf,
        rawLpf,
        rawPolarity,
        rawDelay,
        rawMix
    };

    inline constexpr std::array<const char*, numRaw> raw {
        inputGain, divuPedalSensitivity, divuPedalDivu, divuPedalOutput, outputGain,
        bypassOn, limiterButton, channelMode, filterButton, hpfHz, lpfHz, wetPolarity,
        msDelayForPhase, globalMix
    };
} // namespace ParameterIds
