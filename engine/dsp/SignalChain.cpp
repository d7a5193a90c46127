/*
 * Runs the plugin's whole per-block signal path. The stages are input gain, switchable high- and
 * low-pass filters placed before or after the pedal, the pedal compressor with its fixed input and
 * output filters and output gain, saturation, the limiter, a fractional phase delay with polarity,
 * and a dry/wet mix. process sets new smoother targets only when the settings differ from the last
 * block's. It then cuts the block into sub-blocks of at most subBlockSize frames and runs each
 * through runSubBlock, in an AVX2 or a generic copy. Each sub-block reads the smoothers' current
 * values as constants and fills per-sample ramps only for the stages whose settings move.
 */
#include "SignalChain.h"

#include "Avx2Target.h"
#include "BlockKernels.h"
#include "FloatMath.h"
#include "engine/params/FilterRanges.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace
{
    // Below this a fading weight counts as 0: the stage it controls is skipped.
    constexpr float audibleWeight = 0.000001f;

    // Ramp lengths in seconds. At 48000 Hz, 0.02 s becomes floor(960) = 960 steps in the smoother.
    constexpr double gainRampSeconds = 0.02;
    constexpr double hpfAmountRampSeconds = 0.04;
    constexpr double polarityRampSeconds = 0.05;
    constexpr double channelRampSeconds = 0.023;

    // Cut-offs stay below half the rate at every rate, so no setting makes a filter unstable.
    constexpr double highestCutoffFraction = 0.49;

    float gainFromDb (float decibels) noexcept
    {
        return juce::Decibels::decibelsToGain (decibels);
    }

    // Whether b gives setBlockTargets the same inputs as a: the same bits in every field, and no
    // NaN (a NaN target never equals the one set before, so setting it again restarts its ramp).
    bool sameSettings (const ChainSettings& a, const ChainSettings& b) noexcept
    {
        // Comparing bits makes -0 and +0 count as different, so that case sets targets again. x ==
        // x is false only for NaN, so a NaN field always counts as a change.
        const auto same = [] (float x, float y) noexcept
        { return std::bit_cast<std::uint32_t> (x) == std::bit_cast<std::uint32_t> (y) && x == x; };

        return same (a.inputGainDb, b.inputGainDb) && same (a.outputGainDb, b.outputGainDb)
               && same (a.sensitivity, b.sensitivity) && same (a.divu, b.divu) && same (a.pedalOutputDb, b.pedalOutputDb)
               && same (a.mix, b.mix) && same (a.delayMs, b.delayMs) && same (a.hpfHz, b.hpfHz) && same (a.lpfHz, b.lpfHz)
               && a.limiterMode == b.limiterMode && a.dualMono == b.dualMono && a.postPedal == b.postPedal
               && a.polarityInverted == b.polarityInverted && a.bypass == b.bypass;
    }

    TRIMBEL_ALWAYS_INLINE bool isFiniteSample (float x) noexcept
    {
        // NaN fails the comparison and infinity exceeds the largest float, so both count as not
        // finite.
        return std::fabs (x) <= std::numeric_limits<float>::max();
    }

    TRIMBEL_ALWAYS_INLINE float finiteOrZero (float x) noexcept
    {
        return isFiniteSample (x) ? x : 0.0f;
    }

    // Gives one constant coefficient set the same indexing as PerSampleCoefficients, so
    // FilterStage and switchable work unchanged with either.
    struct ConstantCoefficients
    {
        SvfCoefficients coefficients;
        const SvfCoefficients& operator[] (size_t) const noexcept { return coefficients; }
    };

    struct PerSampleCoefficients
    {
        const SvfCoefficients* coefficients;
        const SvfCoefficients& operator[] (size_t index) const noexcept { return coefficients[index]; }
    };

    struct SwitchableState
    {
        HighPassSvf::State high;
        LowPassSvf::State low;
    };

    // One frame through the switchable filters on one side of the pedal: x + (l - x) weight,
    // where l is x through the high-pass and then the low-pass, each blended in by its amount.
    // A blend with an amount of exactly 0 gives its input back unchanged, so for a filter at rest
    // with amount 0 only its state moves (hpfBlend / lpfBlend false): the same result for less.
    template <bool hpfBlend, bool lpfBlend>
    TRIMBEL_ALWAYS_INLINE Float4 switchable (Float4 x, float hA, float lA, float w, SwitchableState& state,
        const SvfCoefficients& hc, const SvfCoefficients& lc) noexcept
    {
        auto h = x;
        if constexpr (hpfBlend)
            h = x + hA * (HighPassSvf::processFrame (state.high, x, hc) - x);
        else
            HighPassSvf::processFrame (state.high, x, hc);

        auto l = h;
        if constexpr (lpfBlend)
            l = h + lA * (LowPassSvf::processFrame (state.low, h, lc) - h);
        else
            LowPassSvf::processFrame (state.low, h, lc);

        // With neither blend the filters still advance their state, so they hold a current history
        // if a blend switches on in a later block.
        if constexpr (hpfBlend || lpfBlend)
            return x + (l - x) * w;
        else
            return x;
    }

    /** The switchable filters of one side with their settings for a block. */
    template <typename Values, typename Coefficients>
    struct FilterStage
    {
        HighPassSvf& highPass;
        LowPassSvf& lowPass;
        Values weight, hpfAmount, lpfAmount;
        Coefficients hpfCoefficients, lpfCoefficients;
    };

    // Runs body with a per-frame filter function for the stage, its state held in registers.
    template <bool hpfBlend, bool lpfBlend, typename Values, typename Coefficients, typename Body>
    TRIMBEL_ALWAYS_INLINE void withSwitchableState (FilterStage<Values, Coefficients>& stage, Body&& body) noexcept
    {
        // A weight that is constant for the block is known to be audible (the caller skips the
        // stage otherwise); only a ramping one is tested per frame.
        constexpr auto weightRamps = !std::is_same_v<Values, BlockValues::Constant>;
        if (!weightRamps && !(stage.weight[0] > audibleWeight))
        {
            body ([] (size_t, Float4 x) noexcept TRIMBEL_INLINE_LAMBDA
                { return x; });
            return;
        }

        // The filter states are copied into locals and written back only after body returns. Any
        // path that skipped the write-back would drop the state changes of the whole sub-block.
        SwitchableState state { stage.highPass.state(), stage.lowPass.state() };

        // Copies, so that the loop keeps the settings in registers: the stores of the caller's
        // loop could otherwise alias the stage and force a reload of every value per frame.
        const auto weight = stage.weight;
        const auto hpfAmount = stage.hpfAmount, lpfAmount = stage.lpfAmount;
        const auto hpfCoefficients = stage.hpfCoefficients, lpfCoefficients = stage.lpfCoefficients;

        const auto filter = [&] (size_t i, Float4 x) noexcept TRIMBEL_INLINE_LAMBDA
        {
            const auto w = weight[i];
            // While a ramping weight is inaudible, the frame passes through and the filter states
            // do not advance for that frame.
            if (weightRamps && !(w > audibleWeight))
                return x;

            return switchable<hpfBlend, lpfBlend> (x, hpfAmount[i], lpfAmount[i], w, state,
                hpfCoefficients[i], lpfCoefficients[i]);
        };

        body (filter);

        stage.highPass.state() = state.high;
        stage.lowPass.state() = state.low;
    }

    // Calls body with a filter function for the blends that the stage's amounts need.
    template <typename Values, typename Coefficients, typename Body>
    TRIMBEL_ALWAYS_INLINE void dispatchSwitchable (FilterStage<Values, Coefficients>& stage, bool hpfBlend, bool lpfBlend, Body&& body) noexcept
    {
        // Four instantiations, so that each blend flag is a compile-time constant inside the
        // per-frame loop.
        if (hpfBlend && lpfBlend)
            withSwitchableState<true, true> (stage, body);
        else if (hpfBlend)
            withSwitchableState<true, false> (stage, body);
        else if (lpfBlend)
            withSwitchableState<false, true> (stage, body);
        else
            withSwitchableState<false, false> (stage, body);
    }

    TRIMBEL_ALWAYS_INLINE Float4 loadFrame (const float* frames, size_t i) noexcept
    {
        return F4::pair (frames[2 * i], frames[2 * i + 1]);
    }

    TRIMBEL_ALWAYS_INLINE void storeFrame (float* frames, size_t i, Float4 frame) noexcept
    {
        frames[2 * i] = frame[0];
        frames[2 * i + 1] = frame[1];
    }

    // Calls f with std::true_type or std::false_type, so that a flag that holds for a whole
    // sub-block is a constant in the loops and costs no test per frame.
    template <typename F>
    TRIMBEL_ALWAYS_INLINE void withFlag (bool flag, F&& f) noexcept
    {
        if (flag)
            f (std::true_type {});
        else
            f (std::false_type {});
    }
} // namespace

//==================================================================================================
struct SignalChain::RampedValues
{
    // fill writes the next numSamples values and moves the smoother on by as many steps. The two
    // of overloads wrap either a filled vector or the smoother's current value as block values.
    static void fill (Smoothed& smoothed, std::vector<float>& values, int numSamples) noexcept
    {
        smoothed.fill (values.data(), numSamples);
    }

    static BlockValues::PerSample of (const std::vector<float>& values) noexcept { return { values.data() }; }
    static BlockValues::Constant of (const Smoothed& smoothed) noexcept { return { smoothed.getCurrentValue() }; }
};

//==================================================================================================
double SignalChain::workingRate (double hostRate) noexcept
{
    // Any rate that is not finite or is below 8000 Hz falls back to 44100 Hz, so coefficient
    // design and buffer sizes always see a usable rate.
    return std::isfinite (hostRate) && hostRate >= 8000.0 ? hostRate : 44100.0;
}

int SignalChain::workingBlockSize (int hostBlockSize) noexcept
{
    return hostBlockSize > 0 ? hostBlockSize : 64;
}

float SignalChain::hpfCutoffFor (float hpfHz) const noexcept
{
    // Caps the cut-off at 0.49 of the rate; at 44100 Hz that cap is 21609 Hz.
    return std::min (FilterRanges::hpfCutoffHz (hpfHz), (float) (highestCutoffFraction * sampleRate));
}

float SignalChain::lpfCutoffFor (float lpfHz) const noexcept
{
    return std::min (FilterRanges::lpfCutoffHz (lpfHz, sampleRate), (float) (highestCutoffFraction * sampleRate));
}

float SignalChain::CachedGain::operator() (float newDecibels) noexcept
{
    // The power is recomputed only when the decibels change. A NaN never equals the stored value,
    // so NaN input recomputes on every call.
    if (newDecibels != decibels)
    {
        decibels = newDecibels;
        gain = gainFromDb (newDecibels);
    }
    return gain;
}

const CompressorSettings& SignalChain::compressorSettingsFor (float sensitivity, float divu) noexcept
{
    // The cache is keyed on the exact sensitivity and smoothed divu. While divu ramps, every block
    // builds new settings; when it is still, the cached ones are returned.
    if (!compressorSettingsValid || sensitivity != compressorSensitivity || divu != compressorDivu)
    {
        cachedCompressorSettings = CompressorSettings::make (sensitivity, divu, sampleRateFloat);
        compressorSensitivity = sensitivity;
        compressorDivu = divu;
        compressorSettingsValid = true;
    }
    return cachedCompressorSettings;
}

void SignalChain::prepare (double hostRate, int hostBlockSize, const ChainSettings& current)
{
    // Clears both caches, so the first block after prepare sets its targets and compressor
    // settings afresh for the new rate.
    compressorSettingsValid = false;
    blockTargetsValid = false;

    sampleRate = workingRate (hostRate);
    sampleRateFloat = (float) sampleRate;
    preparedBlockSize = workingBlockSize (hostBlockSize);
    // Scratch buffers hold at most 256 frames. A 1024-frame host block therefore runs as four
    // sub-blocks.
    subBlockSize = std::min (preparedBlockSize, 256);

    pedalCompressor.prepare (subBlockSize);
    pedalCompressor.reset();

    lastDualMono = current.dualMono ? 1 : 0;
    dualMonoSmoothed.reset (sampleRate, channelRampSeconds);
    // Channel mode starts at the current setting with no ramp.
    dualMonoSmoothed.setCurrentAndTargetValue ((float) lastDualMono);

    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
    // The output low-pass sits at 20 kHz, or at 0.49 of the rate when the rate is low. For
    // example, 32000 Hz gives 15680 Hz.
    const auto lowPassHz = std::min (0.49f * sampleRateFloat, 20000.0f);
    pedalInputHighPass.setCoefficients (Design::makeHighPass (sampleRate, 20.0f, 0.7f));
    pedalOutputHighPass.setCoefficients (Design::makeHighPass (sampleRate, 12.0f, 0.707f));
    pedalOutputLowPass.setCoefficients (Design::makeLowPass (sampleRate, lowPassHz, 0.7f));
    pedalInputHighPass.reset();
    pedalOutputHighPass.reset();
    pedalOutputLowPass.reset();

    const auto hpfCutoff = hpfCutoffFor (current.hpfHz);
    const auto lpfCutoff = lpfCutoffFor (current.lpfHz);
    preHighPass.reset();
    postHighPass.reset();
    preLowPass.reset();
    postLowPass.reset();
    // Marks the cached at-rest coefficients as stale, so the first hpfCoefficients or
    // lpfCoefficients call designs them. This holds unless a cut-off is exactly -1.
    hpfCoefficientsCutoff = lpfCoefficientsCutoff = -1.0f;

    hpfCutoffSmoothed.reset (sampleRate, gainRampSeconds);
    hpfCutoffSmoothed.setCurrentAndTargetValue (hpfCutoff);
    lpfCutoffSmoothed.reset (sampleRate, gainRampSeconds);
    lpfCutoffSmoothed.setCurrentAndTargetValue (lpfCutoff);
    hpfAmountSmoothed.reset (sampleRate, hpfAmountRampSeconds);
    // The amount is 1 when the filter is on and 0 when it is off. It ramps between the two so
    // switching fades rather than clicks.
    hpfAmountSmoothed.setCurrentAndTargetValue (FilterRanges::hpfIsOn (current.hpfHz) ? 1.0f : 0.0f);
    lpfAmountSmoothed.reset (sampleRate, gainRampSeconds);
    lpfAmountSmoothed.setCurrentAndTargetValue (FilterRanges::lpfIsOn (current.lpfHz) ? 1.0f : 0.0f);
    placementSmoothed.reset (sampleRate, gainRampSeconds);
    placementSmoothed.setCurrentAndTargetValue (current.postPedal ? 1.0f : 0.0f);

    limiter.reset();
    // Mode 0 is the limiter off (amount 0); modes 1 and 2 choose a release coefficient.
    lastLimiterMode = std::clamp (current.limiterMode, 0, 2);
    limiterReleaseCoefficient = Limiter::releaseCoefficient (lastLimiterMode, sampleRateFloat);
    limiterAmountSmoothed.reset (sampleRate, channelRampSeconds);
    limiterAmountSmoothed.setCurrentAndTargetValue (lastLimiterMode > 0 ? 1.0f : 0.0f);
    limiterReleaseSmoothed.reset (sampleRate, channelRampSeconds);
    limiterReleaseSmoothed.setCurrentAndTargetValue (limiterReleaseCoefficient);

    // Sets the ramp length for the rate and jumps straight to the value, so the first block does
    // not ramp from a stale value.
    const auto startRamp = [this] (Smoothed& smoothed, double seconds, float value)
    {
        smoothed.reset (sampleRate, seconds);
        smoothed.setCurrentAndTargetValue (value);
    };

    startRamp (divuSmoothed, gainRampSeconds, current.divu);
    startRamp (pedalOutputSmoothed, gainRampSeconds, gainFromDb (current.pedalOutputDb));
    startRamp (inputGainSmoothed, gainRampSeconds, gainFromDb (current.inputGainDb));
    startRamp (outputGainSmoothed, gainRampSeconds, gainFromDb (current.outputGainDb));
    startRamp (mixSmoothed, gainRampSeconds, current.mix);
    startRamp (wetEnableSmoothed, gainRampSeconds, current.bypass ? 0.0f : 1.0f);
    startRamp (polaritySmoothed, polarityRampSeconds, current.polarityInverted ? -1.0f : 1.0f);

    // The longest phase delay is 6 ms in samples, capped at 8192. At 48000 Hz that is ceil(288) =
    // 288.
    maxDelaySamples = std::clamp ((int) std::ceil (0.006f * sampleRateFloat), 0, 8192);
    phaseDelay.prepare (maxDelaySamples + 8, subBlockSize);
    startRamp (delaySmoothed, channelRampSeconds,
        std::clamp (current.delayMs * 0.001f * sampleRateFloat, 0.0f, (float) maxDelaySamples));

    // Every ramp vector and coefficient vector holds exactly one sub-block, the most that
    // runSubBlock fills.
    const auto scratchSize = (size_t) subBlockSize;
    wetFrames.assign (2 * (size_t) subBlockSize, 0.0f);
    dryFrames.assign (2 * (size_t) subBlockSize, 0.0f);

    for (auto* scratch : { &inputGainRamp, &outputGainRamp, &pedalOutputRamp, &wetEnableRamp,
             &mixRamp, &placementRamp, &preWeightRamp, &hpfAmountRamp, &lpfAmountRamp, &hpfCutoffRamp,
             &lpfCutoffRamp, &dualAmountRamp, &limiterAmountRamp, &limiterReleaseRamp, &delayRamp,
             &polarityRamp })
        scratch->assign (scratchSize, 0.0f);

    hpfCoefficientRamp.assign (scratchSize, {});
    lpfCoefficientRamp.assign (scratchSize, {});

    prepared = true;
}

//==================================================================================================
void SignalChain::handOverChannelMode (int dualMono) noexcept
{
    // The compressor and limiter hand over their detector gains in the same direction. Recording
    // the mode stops setBlockTargets from repeating the hand-over.
    pedalCompressor.handOverChannelMode (dualMono == 1);
    limiter.handOverChannelMode (dualMono == 1);
    lastDualMono = dualMono;
}

void SignalChain::setBlockTargets (const ChainSettings& settings, bool stereo) noexcept
{
    wetEnableSmoothed.setTargetValue (settings.bypass ? 0.0f : 1.0f);
    inputGainSmoothed.setTargetValue (inputGainConversion (settings.inputGainDb));
    outputGainSmoothed.setTargetValue (outputGainConversion (settings.outputGainDb));
    mixSmoothed.setTargetValue (settings.mix);

    const auto mode = std::clamp (settings.limiterMode, 0, 2);
    limiterAmountSmoothed.setTargetValue (mode > 0 ? 1.0f : 0.0f);
    // The release coefficient is recomputed only on a mode change. The release smoother then ramps
    // from the old coefficient to the new one.
    if (mode != lastLimiterMode)
    {
        lastLimiterMode = mode;
        limiterReleaseCoefficient = Limiter::releaseCoefficient (mode, sampleRateFloat);
    }
    limiterReleaseSmoothed.setTargetValue (limiterReleaseCoefficient);

    // Mono is always treated as linked. The hand-over runs only on stereo, before the dual-mono
    // ramp starts towards the new mode.
    const auto dual = stereo && settings.dualMono ? 1 : 0;
    if (stereo && dual != lastDualMono)
        handOverChannelMode (dual);
    dualMonoSmoothed.setTargetValue ((float) dual);

    divuSmoothed.setTargetValue (settings.divu);
    pedalOutputSmoothed.setTargetValue (pedalOutputConversion (settings.pedalOutputDb));
    placementSmoothed.setTargetValue (settings.postPedal ? 1.0f : 0.0f);
    polaritySmoothed.setTargetValue (settings.polarityInverted ? -1.0f : 1.0f);

    // A filter that is switched off keeps its last cut-off, so it fades out there.
    const auto hpfOn = FilterRanges::hpfIsOn (settings.hpfHz);
    const auto lpfOn = FilterRanges::lpfIsOn (settings.lpfHz);
    // When switched off, the cut-off target is left as it was, while the amount below fades to 0.
    if (hpfOn)
        hpfCutoffSmoothed.setTargetValue (hpfCutoffFor (settings.hpfHz));
    if (lpfOn)
        lpfCutoffSmoothed.setTargetValue (lpfCutoffFor (settings.lpfHz));
    hpfAmountSmoothed.setTargetValue (hpfOn ? 1.0f : 0.0f);
    lpfAmountSmoothed.setTargetValue (lpfOn ? 1.0f : 0.0f);

    // Delay in samples, clamped to 0..maxDelaySamples. For example, 3 ms at 48000 Hz gives 144
    // samples.
    delaySmoothed.setTargetValue (std::clamp (settings.delayMs * 0.001f * sampleRateFloat, 0.0f, (float) maxDelaySamples));
}

const SvfCoefficients& SignalChain::hpfCoefficients() noexcept
{
    // The at-rest coefficients are redesigned only when the smoothed cut-off has moved since the
    // last call.
    const auto cutoff = hpfCutoffSmoothed.getCurrentValue();
    if (cutoff != hpfCoefficientsCutoff)
    {
        hpfCoefficientsAtRest = SvfCoefficients::forCutoff (cutoff, sampleRate);
        hpfCoefficientsCutoff = cutoff;
    }
    return hpfCoefficientsAtRest;
}

const SvfCoefficients& SignalChain::lpfCoefficients() noexcept
{
    const auto cutoff = lpfCutoffSmoothed.getCurrentValue();
    if (cutoff != lpfCoefficientsCutoff)
    {
        lpfCoefficientsAtRest = SvfCoefficients::forCutoff (cutoff, sampleRate);
        lpfCoefficientsCutoff = cutoff;
    }
    return lpfCoefficientsAtRest;
}

//==================================================================================================
BlockPeaks SignalChain::passThrough (float inputGainDb, std::span<float> left, std::span<float> right) noexcept
{
    // Used before prepare: no stage runs, the samples are only cleaned and measured.
    const auto gain = gainFromDb (inputGainDb);
    BlockPeaks peaks;
    auto rightPeak = 0.0f;

    const auto clean = [&] (std::span<float> channel, float& outputPeak)
    {
        for (auto& sample : channel)
        {
            // Non-finite samples become 0 in place. The input peak is measured after the input
            // gain and skips gain-scaled values that overflow; the output peak is measured without
            // the gain.
            sample = finiteOrZero (sample);
            const auto scaled = std::fabs (gain * sample);
            if (isFiniteSample (scaled))
                peaks.input = std::max (peaks.input, scaled);
            outputPeak = std::max (outputPeak, std::fabs (sample));
        }
    };

    clean (left, peaks.output);
    clean (right, rightPeak);
    peaks.output = std::max (peaks.output, rightPeak);
    return peaks;
}

BlockPeaks SignalChain::process (const ChainSettings& settings, std::span<float> left, std::span<float> right) noexcept
{
    // An empty left channel has nothing to process and returns zero peaks.
    if (left.empty())
        return {};

    if (!prepared)
        return passThrough (settings.inputGainDb, left, right);

    // Setting the same targets again changes nothing, so the blocks between changes skip it.
    const auto stereo = !right.empty();
    // Targets are set again when no block has set them since prepare, when the channel count
    // changes, or when any setting differs.
    if (!blockTargetsValid || stereo != blockTargetsStereo || !sameSettings (settings, blockTargetsSettings))
    {
        setBlockTargets (settings, stereo);
        blockTargetsSettings = settings;
        blockTargetsStereo = stereo;
        blockTargetsValid = true;
    }

    // Compressor settings come from divu at the block start and stay fixed for all its sub-blocks,
    // even while divu moves on inside them.
    const auto& blockCompressorSettings = compressorSettingsFor (settings.sensitivity, divuSmoothed.getCurrentValue());

    LimiterSettings limiterSettings;
    // The limiter counts as active while its amount is audible now or is heading there. It
    // therefore keeps running through a fade-out.
    limiterSettings.active = limiterAmountSmoothed.getCurrentValue() > audibleWeight || limiterAmountSmoothed.getTargetValue() > audibleWeight;

    BlockPeaks peaks;
    auto wetFailed = false;
    const auto total = (int) left.size();

    for (int offset = 0; offset < total; offset += subBlockSize)
    {
        const auto count = std::min (subBlockSize, total - offset);
        processSubBlock (blockCompressorSettings, limiterSettings, left.data() + offset,
            stereo ? right.data() + offset : nullptr, count, peaks, wetFailed);
    }

    // With the limiter idle for the whole block, its state is cleared and its smoothers jump
    // forward by the block length. This keeps them in step with the audio.
    if (!limiterSettings.active)
    {
        limiter.reset();
        limiterAmountSmoothed.skip (total);
        limiterReleaseSmoothed.skip (total);
    }

    // The output already fell back to dry samples. Resetting afterwards clears any non-finite
    // values stored in the filter, delay and detector states.
    if (wetFailed)
        reset();

    return peaks;
}

void SignalChain::reset() noexcept
{
    preHighPass.reset();
    preLowPass.reset();
    postHighPass.reset();
    postLowPass.reset();
    pedalInputHighPass.reset();
    pedalOutputHighPass.reset();
    pedalOutputLowPass.reset();
    phaseDelay.reset();
    pedalCompressor.reset();
    limiter.reset();
}

// The sub-block's work, inlined whole (stages, filters, compressor and limiter loops) into a
// generic and an AVX2 copy. The AVX2 copy runs the same float operations in the same order, with
// three-operand instructions that need fewer register copies.
TRIMBEL_ALWAYS_INLINE void SignalChain::runSubBlock (const CompressorSettings& compressorSettings, const LimiterSettings& limiterSettings,
    float* left, float* right, int numSamples, BlockPeaks& peaks, bool& wetFailed) noexcept
{
    using BlockValues::Constant;
    const auto n = numSamples;
    const auto stereo = right != nullptr;

    // Which stages see a setting move in this sub-block; only those take per-sample values.
    const auto inputRamps = inputGainSmoothed.isSmoothing();
    const auto cutoffRamps = hpfCutoffSmoothed.isSmoothing() || lpfCutoffSmoothed.isSmoothing();
    const auto filterRamps = cutoffRamps || placementSmoothed.isSmoothing() || hpfAmountSmoothed.isSmoothing() || lpfAmountSmoothed.isSmoothing();
    const auto dualRamps = dualMonoSmoothed.isSmoothing();
    const auto wetRamps = wetEnableSmoothed.isSmoothing();
    const auto pedalRamps = pedalOutputSmoothed.isSmoothing() || wetRamps;
    const auto outputRamps = outputGainSmoothed.isSmoothing();
    // The limiter takes the dual amount per sample, so a moving dual amount also makes it ramp,
    // but only while active.
    const auto limiterRamps = limiterSettings.active && (dualRamps || limiterAmountSmoothed.isSmoothing() || limiterReleaseSmoothed.isSmoothing());
    const auto delayRamps = delaySmoothed.isSmoothing() || polaritySmoothed.isSmoothing();
    const auto mixRamps = mixSmoothed.isSmoothing() || wetRamps;

    // Settings at rest, taken before any ramp below moves a smoother on.
    const auto dualAtRest = stereo ? std::clamp (dualMonoSmoothed.getCurrentValue(), 0.0f, 1.0f) : 1.0f;
    const Constant inputGain { inputGainSmoothed.getCurrentValue() }, outputGain { outputGainSmoothed.getCurrentValue() },
        pedalGain { pedalOutputSmoothed.getCurrentValue() }, wetEnable { wetEnableSmoothed.getCurrentValue() },
        mix { mixSmoothed.getCurrentValue() }, post { placementSmoothed.getCurrentValue() },
        pre { 1.0f - placementSmoothed.getCurrentValue() }, hpfAmount { hpfAmountSmoothed.getCurrentValue() },
        lpfAmount { lpfAmountSmoothed.getCurrentValue() }, dualAmount { dualAtRest },
        limiterAmount { limiterAmountSmoothed.getCurrentValue() }, limiterRelease { limiterReleaseSmoothed.getCurrentValue() },
        delay { std::clamp (finiteOrZero (delaySmoothed.getCurrentValue()), 0.0f, (float) maxDelaySamples) },
        polarity { polaritySmoothed.getCurrentValue() };

    // Divu moves one step per sample to follow the audio. The compressor settings used here were
    // fixed from its value at the block start.
    divuSmoothed.advance (n);

    if (inputRamps)
        RampedValues::fill (inputGainSmoothed, inputGainRamp, n);
    if (outputRamps)
        RampedValues::fill (outputGainSmoothed, outputGainRamp, n);
    if (pedalRamps)
        RampedValues::fill (pedalOutputSmoothed, pedalOutputRamp, n);
    // The saturation and the mix both read this one vector, so it is filled when either needs it.
    if (pedalRamps || mixRamps)
        RampedValues::fill (wetEnableSmoothed, wetEnableRamp, n);
    if (mixRamps)
        RampedValues::fill (mixSmoothed, mixRamp, n);

    if (filterRamps)
    {
        RampedValues::fill (placementSmoothed, placementRamp, n);
        RampedValues::fill (hpfAmountSmoothed, hpfAmountRamp, n);
        RampedValues::fill (lpfAmountSmoothed, lpfAmountRamp, n);
        RampedValues::fill (hpfCutoffSmoothed, hpfCutoffRamp, n);
        RampedValues::fill (lpfCutoffSmoothed, lpfCutoffRamp, n);

        // Placement 1 is after the pedal and 0 is before it. Halfway, both sides get weight 0.5.
        for (size_t i = 0; i < (size_t) n; ++i)
            preWeightRamp[i] = 1.0f - placementRamp[i];

        // When any filter setting moves, both filters get per-sample coefficients, even if only
        // the placement moves.
        const auto fillCoefficients = [this, n] (const std::vector<float>& cutoffs, std::vector<SvfCoefficients>& coefficients) noexcept TRIMBEL_INLINE_LAMBDA
        {
            for (size_t i = 0; i < (size_t) n; ++i)
                coefficients[i] = SvfCoefficients::forCutoff (cutoffs[i], sampleRate);
        };

        fillCoefficients (hpfCutoffRamp, hpfCoefficientRamp);
        fillCoefficients (lpfCutoffRamp, lpfCoefficientRamp);
    }

    // The limiter also needs per-sample dual amounts. Values are kept within 0..1, and on mono
    // every one is 1.
    if (dualRamps || limiterRamps)
    {
        RampedValues::fill (dualMonoSmoothed, dualAmountRamp, n);
        for (size_t i = 0; i < (size_t) n; ++i)
            dualAmountRamp[i] = stereo ? std::clamp (dualAmountRamp[i], 0.0f, 1.0f) : 1.0f;
    }

    if (limiterRamps)
    {
        RampedValues::fill (limiterAmountSmoothed, limiterAmountRamp, n);
        RampedValues::fill (limiterReleaseSmoothed, limiterReleaseRamp, n);
    }

    if (delayRamps)
    {
        RampedValues::fill (delaySmoothed, delayRamp, n);
        RampedValues::fill (polaritySmoothed, polarityRamp, n);
        for (size_t i = 0; i < (size_t) n; ++i)
            delayRamp[i] = std::clamp (finiteOrZero (delayRamp[i]), 0.0f, (float) maxDelaySamples);
    }

    // The switchable filters' settings for this block, on either side of the pedal.
    const auto hpfBlend = filterRamps || hpfAmount.value != 0.0f;
    const auto lpfBlend = filterRamps || lpfAmount.value != 0.0f;

    const auto withFilters = [&] (HighPassSvf& highPass, LowPassSvf& lowPass, Constant weight, const std::vector<float>& weightRamp,
                                 auto&& body) noexcept TRIMBEL_INLINE_LAMBDA
    {
        if (filterRamps)
        {
            FilterStage<BlockValues::PerSample, PerSampleCoefficients> stage { highPass, lowPass,
                RampedValues::of (weightRamp), RampedValues::of (hpfAmountRamp), RampedValues::of (lpfAmountRamp),
                { hpfCoefficientRamp.data() }, { lpfCoefficientRamp.data() } };
            // Ramping amounts can leave 0 within the sub-block, so both blends run.
            dispatchSwitchable (stage, true, true, body);
        }
        else if (weight.value > audibleWeight)
        {
            FilterStage<Constant, ConstantCoefficients> stage { highPass, lowPass, weight, hpfAmount, lpfAmount,
                { hpfCoefficients() }, { lpfCoefficients() } };
            dispatchSwitchable (stage, hpfBlend, lpfBlend, body);
        }
        else
        {
            // With the side's weight inaudible and nothing moving, the filters are skipped whole
            // and their state stays as it was.
            const auto unfiltered = [] (size_t, Float4 x) noexcept TRIMBEL_INLINE_LAMBDA
            {
                return x;
            };
            body (unfiltered);
        }
    };

    auto* wet = wetFrames.data();
    auto* dry = dryFrames.data();

    // Input: clean the samples, keep them as the dry signal, apply the input gain, then the
    // switchable filters before the pedal and the pedal's input high-pass, in one pass.
    const auto inputStage = [&] (auto gain, auto isStereo) noexcept TRIMBEL_INLINE_LAMBDA
    {
        withFilters (preHighPass, preLowPass, pre, preWeightRamp, [&] (auto&& filter) noexcept TRIMBEL_INLINE_LAMBDA
            {
            // Coefficients and state are copied into locals and the state is written back after
            // the loop, as in withSwitchableState.
            const auto c = pedalInputHighPass.getCoefficients();
            auto state = pedalInputHighPass.state();
            auto peak = Float4 {};

            for (size_t i = 0; i < (size_t) n; ++i)
            {
                const auto x = F4::pair (left[i], isStereo ? right[i] : 0.0f);
                // Non-finite lanes become 0. The dry copy keeps these cleaned samples, so the mix
                // can always fall back to them.
                const auto clean = F4::select (F4::isFinite (x), x, Float4 {});
                storeFrame (dry, i, clean);

                const auto scaled = gain[i] * clean;
                // The input peak uses gain-scaled values and ignores lanes that overflow after
                // scaling.
                peak = F4::max (peak, F4::select (F4::isFinite (scaled), F4::abs (scaled), Float4 {}));

                storeFrame (wet, i, StereoBiquad::processFrame (c, state, filter (i, scaled)));
            }

            pedalInputHighPass.state() = state;
            // Only lanes 0 and 1 carry audio; on mono lane 1 stays 0.
            peaks.input = std::max ({ peaks.input, peak[0], peak[1] }); });
    };

    withFlag (stereo, [&] (auto isStereo) noexcept TRIMBEL_INLINE_LAMBDA
        {
        if (inputRamps)
            inputStage (RampedValues::of (inputGainRamp), isStereo);
        else
            inputStage (inputGain, isStereo); });

    // The pedal, its output filters and its output gain in one pass, then the saturation, which
    // is skipped once bypass has faded in.
    const auto pedalStage = [&] (auto dual, auto gain) noexcept TRIMBEL_INLINE_LAMBDA
    {
        // Copies, kept in registers through the loop (see withSwitchableState).
        const auto c1 = pedalOutputHighPass.getCoefficients();
        const auto c2 = pedalOutputLowPass.getCoefficients();
        auto highState = pedalOutputHighPass.state();
        auto lowState = pedalOutputLowPass.state();

        // Runs inside the compressor loop: the 12 Hz high-pass, then the low-pass, then the pedal
        // output gain for frame i.
        const auto after = [&] (size_t i, Float4& frame) noexcept TRIMBEL_INLINE_LAMBDA
        {
            frame = StereoBiquad::processFrame (c2, lowState, StereoBiquad::processFrame (c1, highState, frame)) * gain[i];
        };

        if (stereo)
            pedalCompressor.processFrames<true> (compressorSettings, wet, n, dual, after);
        else
            pedalCompressor.processFrames<false> (compressorSettings, wet, n, dual, after);

        pedalOutputHighPass.state() = highState;
        pedalOutputLowPass.state() = lowState;
    };

    // Four combinations, so that a setting at rest reaches the loop as a constant rather than a
    // per-sample load.
    if (dualRamps && pedalRamps)
        pedalStage (RampedValues::of (dualAmountRamp), RampedValues::of (pedalOutputRamp));
    else if (dualRamps)
        pedalStage (RampedValues::of (dualAmountRamp), pedalGain);
    else if (pedalRamps)
        pedalStage (dualAmount, RampedValues::of (pedalOutputRamp));
    else
        pedalStage (dualAmount, pedalGain);

    // While wet enable ramps, saturation runs only on frames where it is audible. At rest it runs
    // on the whole block only when wet enable is audible, so it is skipped once bypass has faded
    // in.
    if (pedalRamps)
        BlockKernels::saturateWhere (wet, n, wetEnableRamp.data(), audibleWeight);
    else if (wetEnable.value > audibleWeight)
        BlockKernels::saturate (wet, 2 * n);

    // The switchable filters after the pedal, and the output gain.
    const auto postStage = [&] (auto gain, bool applyGain) noexcept TRIMBEL_INLINE_LAMBDA
    {
        withFilters (postHighPass, postLowPass, post, placementRamp, [&] (auto&& filter) noexcept TRIMBEL_INLINE_LAMBDA
            {
            for (size_t i = 0; i < (size_t) n; ++i)
            {
                auto frame = filter (i, loadFrame (wet, i));
                if (applyGain)
                    frame = frame * gain[i];
                storeFrame (wet, i, frame);
            } });
    };

    // With no ramp, no audible post weight and unity gain, the stage has nothing to do and the wet
    // frames stay as they are. applyGain is false for a gain of exactly 1, which saves the
    // multiply.
    if (outputRamps)
        postStage (RampedValues::of (outputGainRamp), true);
    else if (filterRamps || post.value > audibleWeight || outputGain.value != 1.0f)
        postStage (outputGain, outputGain.value != 1.0f);

    const auto limiterStage = [&] (auto release, auto dual, auto amount) noexcept TRIMBEL_INLINE_LAMBDA
    {
        if (stereo)
            limiter.processFrames<true> (limiterSettings, wet, n, release, dual, amount);
        else
            limiter.processFrames<false> (limiterSettings, wet, n, release, dual, amount);
    };

    // The limiter takes per-sample values only while it ramps. When inactive, process clears it
    // and skips its smoothers instead.
    if (limiterRamps)
        limiterStage (RampedValues::of (limiterReleaseRamp), RampedValues::of (dualAmountRamp), RampedValues::of (limiterAmountRamp));
    else if (limiterSettings.active)
        limiterStage (limiterRelease, dualAmount, limiterAmount);

    // Phase delay and polarity, then the dry/wet mix. A wet sample that is not finite, or a mix
    // result that is not, gives the dry sample; a mix of exactly 0 gives the dry sample bit for bit.
    const auto outputStage = [&] (auto delaySamples, auto pol, auto wetEnableValues, auto wetMix, auto delayed, auto isStereo) noexcept TRIMBEL_INLINE_LAMBDA
    {
        auto peak = Float4 {};
        auto failed = Int4 {};

        for (size_t i = 0; i < (size_t) n; ++i)
        {
            const auto x = loadFrame (wet, i);
            phaseDelay.write ((int) i, x);
            // The frame is written before the read, so a delay of 0 returns it. With delayed false
            // the line is still written, keeping its history current, but the read is skipped.
            const auto w = (delayed ? phaseDelay.read ((int) i, delaySamples[i]) : x) * pol[i];

            // The mix weight is wet enable times mix, so full bypass (wet enable 0) gives the dry
            // sample whatever the mix.
            const auto m = wetEnableValues[i] * wetMix[i];
            const auto d = loadFrame (dry, i);
            const auto mixed = d + (w - d) * m;
            const auto wetFinite = F4::isFinite (w);
            const auto use = wetFinite & F4::isFinite (mixed) & (F4::broadcast (m) != Float4 {});
            const auto out = F4::select (use, mixed, d);
            // Only a non-finite wet sample marks failure. A non-finite mix result with finite wet
            // still gives the dry sample but does not reset the chain.
            failed |= ~wetFinite;

            left[i] = out[0];
            if (isStereo)
                right[i] = out[1];
            peak = F4::max (peak, F4::abs (out));
        }

        peaks.output = std::max ({ peaks.output, peak[0], peak[1] });
        wetFailed = wetFailed || failed[0] != 0 || failed[1] != 0;
    };

    // A delay of exactly 0 reads back the sample just written.
    withFlag (stereo, [&] (auto isStereo) noexcept TRIMBEL_INLINE_LAMBDA
        {
        // A moving delay always reads through the line, since it may pass through 0 and back.
        const std::true_type delayed;
        if (delayRamps && mixRamps)
            outputStage (RampedValues::of (delayRamp), RampedValues::of (polarityRamp), RampedValues::of (wetEnableRamp), RampedValues::of (mixRamp), delayed, isStereo);
        else if (delayRamps)
            outputStage (RampedValues::of (delayRamp), RampedValues::of (polarityRamp), wetEnable, mix, delayed, isStereo);
        else
            withFlag (delay.value != 0.0f, [&] (auto delayedAtRest) noexcept TRIMBEL_INLINE_LAMBDA
                {
                if (mixRamps)
                    outputStage (delay, polarity, RampedValues::of (wetEnableRamp), RampedValues::of (mixRamp), delayedAtRest, isStereo);
                else
                    outputStage (delay, polarity, wetEnable, mix, delayedAtRest, isStereo); }); });

    // Runs after every frame of the sub-block is written and read, because write and read index
    // relative to the current write position.
    phaseDelay.advance (n);
}

void SignalChain::processSubBlockGeneric (const CompressorSettings& compressorSettings, const LimiterSettings& limiterSettings,
    float* left, float* right, int numSamples, BlockPeaks& peaks, bool& wetFailed) noexcept
{
    runSubBlock (compressorSettings, limiterSettings, left, right, numSamples, peaks, wetFailed);
}

TRIMBEL_AVX2_TARGET void SignalChain::processSubBlockAvx2 (const CompressorSettings& compressorSettings,
    const LimiterSettings& limiterSettings, float* left, float* right, int numSamples, BlockPeaks& peaks, bool& wetFailed) noexcept
{
    runSubBlock (compressorSettings, limiterSettings, left, right, numSamples, peaks, wetFailed);
}

void SignalChain::processSubBlock (const CompressorSettings& compressorSettings, const LimiterSettings& limiterSettings,
    float* left, float* right, int numSamples, BlockPeaks& peaks, bool& wetFailed) noexcept
{
    // The AVX2 copy runs only when it was built, the processor supports it and the generic copy is
    // not forced.
    if (TRIMBEL_HAS_AVX2_COPY && BlockKernels::usesAvx2() && !genericCopyOnly)
        processSubBlockAvx2 (compressorSettings, limiterSettings, left, right, numSamples, peaks, wetFailed);
    else
        processSubBlockGeneric (compressorSettings, limiterSettings, left, right, numSamples, peaks, wetFailed);
}
