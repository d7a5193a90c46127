/*
 * Makes the deterministic stereo pink noise used by the benchmarks. Each channel is filtered white
 * noise from its own fixed seed, normalised to the requested RMS.
 */
#include "PinkNoise.h"

#include <cmath>
#include <random>

namespace
{
    // White noise through a sum of first-order low-passes (a 3 dB per octave slope within
    // 0.05 dB over the audio band), then scaled to the wanted RMS.
    std::vector<float> pinkChannel (int numFrames, float rmsDb, unsigned seed)
    {
        std::mt19937 random (seed);
        std::uniform_real_distribution<double> white (-1.0, 1.0);

        std::vector<double> pink ((size_t) numFrames);
        double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;

        for (auto& sample : pink)
        {
            const auto w = white (random);
            b0 = 0.99886 * b0 + w * 0.0555179;
            b1 = 0.99332 * b1 + w * 0.0750759;
            b2 = 0.96900 * b2 + w * 0.1538520;
            b3 = 0.86650 * b3 + w * 0.3104856;
            b4 = 0.55000 * b4 + w * 0.5329522;
            b5 = -0.7616 * b5 - w * 0.0168980;
            // b6 is added before it is updated, so it contributes the previous white sample.
            sample = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
            b6 = w * 0.115926;
        }

        auto sumOfSquares = 0.0;
        for (auto sample : pink)
            sumOfSquares += sample * sample;

        // This is the gain from the measured RMS to the target. For -12 dBFS the target is
        // 10^(-0.6), about 0.251, so a channel measured at 0.5 RMS is scaled by about 0.502.
        const auto scale = std::pow (10.0, rmsDb / 20.0) / std::sqrt (sumOfSquares / numFrames);
        std::vector<float> channel ((size_t) numFrames);
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] = (float) (pink[i] * scale);

        return channel;
    }
} // namespace

PinkNoise PinkNoise::make (int numFrames, float rmsDb)
{
    // The two seeds give the channels independent random sequences at the same level.
    return { pinkChannel (numFrames, rmsDb, 11), pinkChannel (numFrames, rmsDb, 23) };
}
