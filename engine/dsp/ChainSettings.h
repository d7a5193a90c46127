#pragma once

/** The signal chain's settings for one block, as plain numbers read from the parameters. */
struct ChainSettings
{
    float inputGainDb = 0.0f; // -30..30
    float outputGainDb = 0.0f; // -30..30
    float sensitivity = 5.0f; // 0..10
    float divu = 50.0f; // 0..100
    float pedalOutputDb = 0.0f; // -16..16
    float mix = 1.0f; // 0..1
    float delayMs = 0.0f; // 0..6
    float hpfHz = 0.0f; // below 10 Hz is off
    float lpfHz = 20001.0f; // above 20000 Hz is off
    int limiterMode = 0; // 0 "Off", 1 "Safe", 2 "Aggro"
    bool dualMono = false; // "Dual Mono" chosen (ignored on a mono bus)
    bool postPedal = false; // filters after the pedal
    bool polarityInverted = false;
    bool bypass = false;
};

/** A block's linear peaks: the input after the input gain, and the output. */
struct BlockPeaks
{
    float input = 0.0f;
    float output = 0.0f;
};
