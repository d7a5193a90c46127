#pragma once

#include <vector>

/** A deterministic stereo test signal: pink noise, each channel scaled to an exact RMS level. */
struct PinkNoise
{
    std::vector<float> left, right;

    /** numFrames frames of pink noise at rmsDb dBFS RMS per channel, different per channel. */
    static PinkNoise make (int numFrames, float rmsDb);
};
