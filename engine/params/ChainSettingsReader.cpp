/*
 * Turns one block's raw parameter values into ChainSettings, each field through its own
 * ParameterReading rule.
 */
#include "ChainSettingsReader.h"

#include "ParameterReading.h"

ChainSettings readChainSettings (const std::array<std::atomic<float>*, ParameterIds::numRaw>& raw) noexcept
{
    using namespace ParameterIds;
    namespace read = ParameterReading;

    // Any field not set below keeps the value ChainSettings starts with.
    ChainSettings settings;
    settings.inputGainDb = read::gainDb (raw[rawInputGain]);
    settings.outputGainDb = read::gainDb (raw[rawOutputGain]);
    settings.sensitivity = read::sensitivity (raw[rawSensitivity]);
    settings.divu = read::divu (raw[rawDivu]);
    settings.pedalOutputDb = read::pedalOutputDb (raw[rawPedalOutput]);
    settings.mix = read::mixFraction (raw[rawMix]);
    settings.delayMs = read::delayMs (raw[rawDelay]);
    settings.hpfHz = read::hpfHz (raw[rawHpf]);
    settings.lpfHz = read::lpfHz (raw[rawLpf]);
    settings.limiterMode = read::limiterMode (raw[rawLimiter]);
    // Two-way choices become flags by index: only index 1 gives true, here for dual mono and below
    // for post-pedal filter placement.
    settings.dualMono = read::choiceOfTwo (raw[rawChannelMode]) == 1;
    settings.postPedal = read::choiceOfTwo (raw[rawFilterPlacement]) == 1;
    settings.polarityInverted = read::readSwitch (raw[rawPolarity]);
    settings.bypass = read::readSwitch (raw[rawBypass]);
    return settings;
}
