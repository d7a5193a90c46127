#pragma once

#include "ChainSettings.h"
#include "LinearSmoother.h"
#include "Limiter.h"
#include "PedalCompressor.h"
#include "PhaseDelay.h"
#include "StateVariableFilter.h"
#include "StereoBiquad.h"

#include <limits>
#include <span>
#include <vector>

/** The whole wet chain of the plug-in and its dry/wet mix, for one or two channels: input gain,
    switchable high- and low-pass filters before or after the pedal, the pedal compressor between
    its fixed filters, pedal output gain and saturation, output gain, limiter, phase delay and
    polarity. Every continuously applied setting reaches the audio through a linear ramp.

    prepare() allocates; process() is real-time safe. Settings are taken once per block; while
    none of them ramps, the block runs without per-sample setting updates. */
class SignalChain
{
public:
    /** The rate that processing runs at: the host's, or 44100 when it is not finite or below 8000. */
    static double workingRate (double hostRate) noexcept;

    /** The block size prepared for: the host's, or 64 when it is not positive. */
    static int workingBlockSize (int hostBlockSize) noexcept;

    /** Rebuilds every filter, ramp and the delay for a rate and block size and starts every ramp
        at the given settings, so that a fresh start does not glide. Discards earlier state. */
    void prepare (double hostRate, int hostBlockSize, const ChainSettings& current);

    /** Processes one block in place. right is empty on a mono bus; blocks may be of any length.
        Non-finite input samples count as 0; the output is finite for finite input, and when the
        wet signal fails the state is reset and the dry input is passed on. */
    BlockPeaks process (const ChainSettings& settings, std::span<float> left, std::span<float> right) noexcept;

    /** Clears the signal state (filter memories, delay line, compressor and limiter gains); the
        ramps keep their values. */
    void reset() noexcept;

    /** Passes a block through unchanged but for non-finite samples, which become 0, and returns
        its peaks (the input peak after the given input gain). Touches no state. */
    static BlockPeaks passThrough (float inputGainDb, std::span<float> left, std::span<float> right) noexcept;

    /** Runs the generic copy of the block loops even where the AVX2 copy could run, for tests
        that hold the two against each other. */
    void useGenericCopyOnly (bool genericOnly) noexcept { genericCopyOnly = genericOnly; }

    bool isPrepared() const noexcept { return prepared; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getPreparedBlockSize() const noexcept { return preparedBlockSize; }
    int getMaxDelaySamples() const noexcept { return maxDelaySamples; }

private:
    using Smoothed = LinearSmoother;

    struct RampedValues;

    void setBlockTargets (const ChainSettings& settings, bool stereo) noexcept;
    void processSubBlock (const CompressorSettings&, const LimiterSettings&, float* left, float* right,
        int numSamples, BlockPeaks& peaks, bool& wetFailed) noexcept;
    void processSubBlockGeneric (const CompressorSettings&, const LimiterSettings&, float* left, float* right,
        int numSamples, BlockPeaks& peaks, bool& wetFailed) noexcept;
    void processSubBlockAvx2 (const CompressorSettings&, const LimiterSettings&, float* left, float* right,
        int numSamples, BlockPeaks& peaks, bool& wetFailed) noexcept;
    TRIMBEL_ALWAYS_INLINE void runSubBlock (const CompressorSettings&, const LimiterSettings&, float* left, float* right,
        int numSamples, BlockPeaks& peaks, bool& wetFailed) noexcept;
    void handOverChannelMode (int dualMono) noexcept;
    const SvfCoefficients& hpfCoefficients() noexcept;
    const SvfCoefficients& lpfCoefficients() noexcept;
    float hpfCutoffFor (float hpfHz) const noexcept;
    float lpfCutoffFor (float lpfHz) const noexcept;

    /** A dB to gain conversion, worked out again only when the dB value changes. */
    struct CachedGain
    {
        float decibels = std::numeric_limits<float>::quiet_NaN();
        float gain = 1.0f;

        float operator() (float newDecibels) noexcept;
    };

    const CompressorSettings& compressorSettingsFor (float sensitivity, float divu) noexcept;

    bool prepared = false;
    bool genericCopyOnly = false;
    double sampleRate = 44100.0;
    float sampleRateFloat = 44100.0f;
    int preparedBlockSize = 0;
    int subBlockSize = 1;

    StereoBiquad pedalInputHighPass, pedalOutputHighPass, pedalOutputLowPass;

    PhaseDelay phaseDelay;
    int maxDelaySamples = 0;
    Smoothed delaySmoothed;

    HighPassSvf preHighPass, postHighPass;
    LowPassSvf preLowPass, postLowPass;
    Smoothed hpfCutoffSmoothed, lpfCutoffSmoothed, hpfAmountSmoothed, lpfAmountSmoothed;
    SvfCoefficients hpfCoefficientsAtRest, lpfCoefficientsAtRest;
    float hpfCoefficientsCutoff = -1.0f, lpfCoefficientsCutoff = -1.0f;

    Limiter limiter;
    float limiterReleaseCoefficient = 0.0f;
    Smoothed limiterAmountSmoothed, limiterReleaseSmoothed;
    int lastLimiterMode = -1;

    CachedGain inputGainConversion, outputGainConversion, pedalOutputConversion;
    ChainSettings blockTargetsSettings; // what setBlockTargets was last called with
    bool blockTargetsStereo = false, blockTargetsValid = false;
    CompressorSettings cachedCompressorSettings;
    float compressorSensitivity = 0.0f, compressorDivu = 0.0f;
    bool compressorSettingsValid = false;

    Smoothed mixSmoothed, inputGainSmoothed, outputGainSmoothed, wetEnableSmoothed, pedalOutputSmoothed, divuSmoothed;

    PedalCompressor pedalCompressor;
    int lastDualMono = 0;
    Smoothed dualMonoSmoothed, polaritySmoothed, placementSmoothed;

    // Scratch for one sub-block: the wet and dry signals as interleaved frames (left, right) and
    // the per-sample values of ramping settings.
    std::vector<float> wetFrames, dryFrames;
    std::vector<float> inputGainRamp, outputGainRamp, pedalOutputRamp, wetEnableRamp, mixRamp;
    std::vector<float> placementRamp, preWeightRamp, hpfAmountRamp, lpfAmountRamp, hpfCutoffRamp, lpfCutoffRamp;
    std::vector<float> dualAmountRamp, limiterAmountRamp, limiterReleaseRamp, delayRamp, polarityRamp;
    std::vector<SvfCoefficients> hpfCoefficientRamp, lpfCoefficientRamp;
};
