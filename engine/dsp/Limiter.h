#pragma once

#include "BlockValues.h"

#include <span>

/** The limiter's per-block settings. */
struct LimiterSettings
{
    bool active = false;
    float threshold = 0.99884937f; // 10^(-0.0005), -0.01 dBFS
    float ceiling = 0.99965467f;   // 10^(-0.00015), -0.003 dBFS
};

/** A peak limiter with instant attack, a release set per sample and a hard ceiling. On two
    channels it runs a linked detector and one per channel and blends them by the dual-mono
    amount; the amount blends the limited signal with the unlimited one. */
class Limiter
{
public:
    /** The release coefficient of a mode (0 "Off", 1 "Safe", 2 "Aggro") at a rate. */
    static float releaseCoefficient (int mode, float sampleRate) noexcept;

    /** Sets all three gains back to 1 (no reduction). */
    void reset() noexcept;

    /** Limits a block in place; does nothing when the settings are not active. right is empty on
        a mono bus. */
    void process (const LimiterSettings& settings, std::span<float> left, std::span<float> right,
                  BlockValues::Constant release, BlockValues::Constant dualAmount,
                  BlockValues::Constant amount) noexcept;
    void process (const LimiterSettings& settings, std::span<float> left, std::span<float> right,
                  BlockValues::PerSample release, BlockValues::PerSample dualAmount,
                  BlockValues::PerSample amount) noexcept;

    /** The channel-mode hand-over, as for the compressor. */
    void handOverChannelMode (bool toDualMono) noexcept;

    float limiterGainLeft = 1.0f, limiterGainRight = 1.0f, limiterGainLinked = 1.0f;

private:
    template <typename Values>
    void processBlock (const LimiterSettings&, std::span<float>, std::span<float>, Values, Values, Values) noexcept;
};
