#pragma once

/** The meters' display curve and ballistics: a held linear peak per meter, shown as a position
    0..1 on a curve from -80 dBFS to 0 dBFS. */
namespace LevelMeter
{
    /** The display position 0..1 of a level in dB: linear from -80 dB to 0.5 at -24 dB, then to 1
    at 0 dB, blended by a smoothstep between -30 dB and -18 dB. */
    float meterCurve (float levelDb) noexcept;

    /** The display position of a held linear peak. */
    float levelForPeak (float heldPeak) noexcept;

    /** The held peak after a block: instant attack to a higher block peak, otherwise a release
    with a 0.1 s time constant over the block's duration. */
    float holdPeak (float heldPeak, float blockPeak, double sampleRate, int numSamples) noexcept;

    /** The release factor of a block for holdPeak (1 without a rate or samples). */
    float releaseFactor (double sampleRate, int numSamples) noexcept;

    /** holdPeak with the block's release factor worked out beforehand. */
    float holdPeak (float heldPeak, float blockPeak, float releaseFactor) noexcept;

    /** The factor by which the processor's timer lets the peaks fall after dt seconds without
    audio (a 0.15 s time constant; a late tick counts as 0.15 s). */
    float timerDecay (double dtSeconds) noexcept;

    /** Peaks below this are cleared by the timer. */
    inline constexpr float silentPeak = 0.00001f;
} // namespace LevelMeter
