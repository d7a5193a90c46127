#include "SignalChain.h"

#include "FloatMath.h"
#include "engine/params/FilterRanges.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // Below this a fading weight counts as 0: the stage it controls is skipped.
    constexpr float audibleWeight = 0.000001f;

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

    bool isFiniteSample (float x) noexcept
    {
        return std::fabs (x) <= std::numeric_limits<float>::max();
    }

    float finiteOrZero (float x) noexcept
    {
        return isFiniteSample (x) ? x : 0.0f;
    }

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

    // The switchable filters on one side of the pedal: x + (l - x) weight, where l is the input
    // through the high-pass and then the low-pass, each blended in by its amount. The filters run
    // on every sample whose weight is audible, even at amount 0, so a fade-in finds them settled.
    template <typename Values, typename Coefficients>
    void runSwitchableFilters (HighPassSvf& highPass, LowPassSvf& lowPass, float* left, float* right, int numSamples,
                               Values weight, Values hpfAmount, Values lpfAmount,
                               Coefficients hpfCoefficients, Coefficients lpfCoefficients) noexcept
    {
        auto highLeft = highPass.state (0), highRight = highPass.state (1);
        auto lowLeft = lowPass.state (0), lowRight = lowPass.state (1);

        const auto filter = [] (float x, float hA, float lA, float w, HighPassSvf::State& high, LowPassSvf::State& low,
                                const SvfCoefficients& hc, const SvfCoefficients& lc)
        {
            const auto h = x + hA * (HighPassSvf::processSample (high, x, hc) - x);
            const auto l = h + lA * (LowPassSvf::processSample (low, h, lc) - h);
            return x + (l - x) * w;
        };

        for (size_t i = 0; i < (size_t) numSamples; ++i)
        {
            const auto w = weight[i];
            if (! (w > audibleWeight))
                continue;

            left[i] = filter (left[i], hpfAmount[i], lpfAmount[i], w, highLeft, lowLeft, hpfCoefficients[i], lpfCoefficients[i]);
            if (right != nullptr)
                right[i] = filter (right[i], hpfAmount[i], lpfAmount[i], w, highRight, lowRight, hpfCoefficients[i], lpfCoefficients[i]);
        }

        highPass.state (0) = highLeft;
        highPass.state (1) = highRight;
        lowPass.state (0) = lowLeft;
        lowPass.state (1) = lowRight;
    }

    template <typename Values>
    void applyGain (float* samples, int numSamples, Values gain) noexcept
    {
        for (size_t i = 0; i < (size_t) numSamples; ++i)
            samples[i] *= gain[i];
    }

    template <typename Values>
    void saturate (float* samples, int numSamples, Values wetEnable) noexcept
    {
        for (size_t i = 0; i < (size_t) numSamples; ++i)
        {
            const auto x = samples[i];
            const auto saturated = FloatMath::tanh (1.8f * x);
            samples[i] = wetEnable[i] > audibleWeight ? saturated : x;
        }
    }

    template <typename Values>
    void delayAndFlip (PhaseDelay& delay, int channel, float* samples, int numSamples, int maxDelay,
                       Values delaySamples, Values polarity) noexcept
    {
        for (size_t i = 0; i < (size_t) numSamples; ++i)
        {
            const auto d = std::clamp (finiteOrZero (delaySamples[i]), 0.0f, (float) maxDelay);
            samples[i] = delay.read (channel, (int) i, d) * polarity[i];
        }
    }

    // Dry/wet mix. A wet sample that is not finite, or a mix result that is not, gives the dry
    // sample; a mix of exactly 0 gives the dry sample bit for bit.
    template <typename Values>
    float mixInto (float* samples, const float* dry, int numSamples, Values wetEnable, Values mix, bool& wetFailed) noexcept
    {
        auto peak = 0.0f;
        auto failed = false;

        for (size_t i = 0; i < (size_t) numSamples; ++i)
        {
            const auto m = wetEnable[i] * mix[i];
            const auto d = dry[i];
            const auto w = samples[i];
            const auto mixed = d + (w - d) * m;
            const auto wetFinite = isFiniteSample (w);
            const auto out = (m != 0.0f && wetFinite && isFiniteSample (mixed)) ? mixed : d;
            failed = failed || ! wetFinite;
            samples[i] = out;
            peak = std::max (peak, std::fabs (out));
        }

        wetFailed = wetFailed || failed;
        return peak;
    }
} // namespace

//==================================================================================================
struct SignalChain::RampedValues
{
    static void fill (Smoothed& smoothed, std::vector<float>& values, int numSamples) noexcept
    {
        if (smoothed.isSmoothing())
        {
            for (size_t i = 0; i < (size_t) numSamples; ++i)
                values[i] = smoothed.getNextValue();
        }
        else
        {
            std::fill_n (values.begin(), numSamples, smoothed.getCurrentValue());
        }
    }

    static BlockValues::PerSample of (const std::vector<float>& values) noexcept { return { values.data() }; }
    static BlockValues::Constant of (const Smoothed& smoothed) noexcept { return { smoothed.getCurrentValue() }; }
};

//==================================================================================================
double SignalChain::workingRate (double hostRate) noexcept
{
    return std::isfinite (hostRate) && hostRate >= 8000.0 ? hostRate : 44100.0;
}

int SignalChain::workingBlockSize (int hostBlockSize) noexcept
{
    return hostBlockSize > 0 ? hostBlockSize : 64;
}

float SignalChain::hpfCutoffFor (float hpfHz) const noexcept
{
    return std::min (FilterRanges::hpfCutoffHz (hpfHz), (float) (highestCutoffFraction * sampleRate));
}

float SignalChain::lpfCutoffFor (float lpfHz) const noexcept
{
    return std::min (FilterRanges::lpfCutoffHz (lpfHz, sampleRate), (float) (highestCutoffFraction * sampleRate));
}

void SignalChain::prepare (double hostRate, int hostBlockSize, const ChainSettings& current)
{
    sampleRate = workingRate (hostRate);
    sampleRateFloat = (float) sampleRate;
    preparedBlockSize = workingBlockSize (hostBlockSize);
    subBlockSize = std::min (preparedBlockSize, 256);

    pedalCompressor.prepare (subBlockSize);
    pedalCompressor.reset();

    lastDualMono = current.dualMono ? 1 : 0;
    dualMonoSmoothed.reset (sampleRate, channelRampSeconds);
    dualMonoSmoothed.setCurrentAndTargetValue ((float) lastDualMono);

    using Design = juce::dsp::IIR::ArrayCoefficients<float>;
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
    hpfCoefficientsCutoff = lpfCoefficientsCutoff = -1.0f;

    hpfCutoffSmoothed.reset (sampleRate, gainRampSeconds);
    hpfCutoffSmoothed.setCurrentAndTargetValue (hpfCutoff);
    lpfCutoffSmoothed.reset (sampleRate, gainRampSeconds);
    lpfCutoffSmoothed.setCurrentAndTargetValue (lpfCutoff);
    hpfAmountSmoothed.reset (sampleRate, hpfAmountRampSeconds);
    hpfAmountSmoothed.setCurrentAndTargetValue (FilterRanges::hpfIsOn (current.hpfHz) ? 1.0f : 0.0f);
    lpfAmountSmoothed.reset (sampleRate, gainRampSeconds);
    lpfAmountSmoothed.setCurrentAndTargetValue (FilterRanges::lpfIsOn (current.lpfHz) ? 1.0f : 0.0f);
    placementSmoothed.reset (sampleRate, gainRampSeconds);
    placementSmoothed.setCurrentAndTargetValue (current.postPedal ? 1.0f : 0.0f);

    limiter.reset();
    lastLimiterMode = std::clamp (current.limiterMode, 0, 2);
    limiterReleaseCoefficient = Limiter::releaseCoefficient (lastLimiterMode, sampleRateFloat);
    limiterAmountSmoothed.reset (sampleRate, channelRampSeconds);
    limiterAmountSmoothed.setCurrentAndTargetValue (lastLimiterMode > 0 ? 1.0f : 0.0f);
    limiterReleaseSmoothed.reset (sampleRate, channelRampSeconds);
    limiterReleaseSmoothed.setCurrentAndTargetValue (limiterReleaseCoefficient);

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

    maxDelaySamples = std::clamp ((int) std::ceil (0.006f * sampleRateFloat), 0, 8192);
    phaseDelay.prepare (maxDelaySamples + 8, subBlockSize);
    startRamp (delaySmoothed, channelRampSeconds,
               std::clamp (current.delayMs * 0.001f * sampleRateFloat, 0.0f, (float) maxDelaySamples));

    const auto scratchSize = (size_t) subBlockSize;
    for (auto* scratch : { &dryLeft, &dryRight, &inputGainRamp, &outputGainRamp, &pedalOutputRamp, &wetEnableRamp,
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
    pedalCompressor.handOverChannelMode (dualMono == 1);
    limiter.handOverChannelMode (dualMono == 1);
    lastDualMono = dualMono;
}

void SignalChain::setBlockTargets (const ChainSettings& settings, bool stereo) noexcept
{
    wetEnableSmoothed.setTargetValue (settings.bypass ? 0.0f : 1.0f);
    inputGainSmoothed.setTargetValue (gainFromDb (settings.inputGainDb));
    outputGainSmoothed.setTargetValue (gainFromDb (settings.outputGainDb));
    mixSmoothed.setTargetValue (settings.mix);

    const auto mode = std::clamp (settings.limiterMode, 0, 2);
    limiterAmountSmoothed.setTargetValue (mode > 0 ? 1.0f : 0.0f);
    lastLimiterMode = mode;
    limiterReleaseCoefficient = Limiter::releaseCoefficient (mode, sampleRateFloat);
    limiterReleaseSmoothed.setTargetValue (limiterReleaseCoefficient);

    const auto dual = stereo && settings.dualMono ? 1 : 0;
    if (stereo && dual != lastDualMono)
        handOverChannelMode (dual);
    dualMonoSmoothed.setTargetValue ((float) dual);

    divuSmoothed.setTargetValue (settings.divu);
    pedalOutputSmoothed.setTargetValue (gainFromDb (settings.pedalOutputDb));
    placementSmoothed.setTargetValue (settings.postPedal ? 1.0f : 0.0f);
    polaritySmoothed.setTargetValue (settings.polarityInverted ? -1.0f : 1.0f);

    // A filter that is switched off keeps its last cut-off, so it fades out there.
    const auto hpfOn = FilterRanges::hpfIsOn (settings.hpfHz);
    const auto lpfOn = FilterRanges::lpfIsOn (settings.lpfHz);
    if (hpfOn)
        hpfCutoffSmoothed.setTargetValue (hpfCutoffFor (settings.hpfHz));
    if (lpfOn)
        lpfCutoffSmoothed.setTargetValue (lpfCutoffFor (settings.lpfHz));
    hpfAmountSmoothed.setTargetValue (hpfOn ? 1.0f : 0.0f);
    lpfAmountSmoothed.setTargetValue (lpfOn ? 1.0f : 0.0f);

    delaySmoothed.setTargetValue (std::clamp (settings.delayMs * 0.001f * sampleRateFloat, 0.0f, (float) maxDelaySamples));
}

const SvfCoefficients& SignalChain::hpfCoefficients() noexcept
{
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
    const auto gain = gainFromDb (inputGainDb);
    BlockPeaks peaks;
    auto rightPeak = 0.0f;

    const auto clean = [&] (std::span<float> channel, float& outputPeak)
    {
        for (auto& sample : channel)
        {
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
    if (left.empty())
        return {};

    if (! prepared)
        return passThrough (settings.inputGainDb, left, right);

    const auto stereo = ! right.empty();
    setBlockTargets (settings, stereo);

    const auto compressorSettings = CompressorSettings::make (settings.sensitivity, divuSmoothed.getCurrentValue(), sampleRateFloat);

    LimiterSettings limiterSettings;
    limiterSettings.active = limiterAmountSmoothed.getCurrentValue() > audibleWeight
                          || limiterAmountSmoothed.getTargetValue() > audibleWeight;

    BlockPeaks peaks;
    auto wetFailed = false;
    const auto total = (int) left.size();

    for (int offset = 0; offset < total; offset += subBlockSize)
    {
        const auto count = std::min (subBlockSize, total - offset);
        processSubBlock (compressorSettings, limiterSettings, left.data() + offset,
                         stereo ? right.data() + offset : nullptr, count, peaks, wetFailed);
    }

    if (! limiterSettings.active)
    {
        limiter.reset();
        limiterAmountSmoothed.skip (total);
        limiterReleaseSmoothed.skip (total);
    }

    if (wetFailed)
        resetWetPath();

    return peaks;
}

void SignalChain::resetWetPath() noexcept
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

void SignalChain::processSubBlock (const CompressorSettings& compressorSettings, const LimiterSettings& limiterSettings,
                                   float* left, float* right, int numSamples, BlockPeaks& peaks, bool& wetFailed) noexcept
{
    using BlockValues::Constant;
    const auto n = numSamples;
    const auto stereo = right != nullptr;

    // Which stages see a setting move in this sub-block; only those take per-sample values.
    const auto inputRamps = inputGainSmoothed.isSmoothing();
    const auto cutoffRamps = hpfCutoffSmoothed.isSmoothing() || lpfCutoffSmoothed.isSmoothing();
    const auto filterRamps = cutoffRamps || placementSmoothed.isSmoothing() || hpfAmountSmoothed.isSmoothing()
                          || lpfAmountSmoothed.isSmoothing();
    const auto dualRamps = dualMonoSmoothed.isSmoothing();
    const auto wetRamps = wetEnableSmoothed.isSmoothing();
    const auto pedalRamps = pedalOutputSmoothed.isSmoothing() || wetRamps;
    const auto outputRamps = outputGainSmoothed.isSmoothing();
    const auto limiterRamps = limiterSettings.active
                           && (dualRamps || limiterAmountSmoothed.isSmoothing() || limiterReleaseSmoothed.isSmoothing());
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
        delay { delaySmoothed.getCurrentValue() }, polarity { polaritySmoothed.getCurrentValue() };

    if (divuSmoothed.isSmoothing())
        for (int i = 0; i < n; ++i)
            divuSmoothed.getNextValue();

    if (inputRamps)
        RampedValues::fill (inputGainSmoothed, inputGainRamp, n);
    if (outputRamps)
        RampedValues::fill (outputGainSmoothed, outputGainRamp, n);
    if (pedalRamps)
        RampedValues::fill (pedalOutputSmoothed, pedalOutputRamp, n);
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

        for (size_t i = 0; i < (size_t) n; ++i)
        {
            preWeightRamp[i] = 1.0f - placementRamp[i];
            hpfCoefficientRamp[i] = SvfCoefficients::forCutoff (hpfCutoffRamp[i], sampleRate);
            lpfCoefficientRamp[i] = SvfCoefficients::forCutoff (lpfCutoffRamp[i], sampleRate);
        }
    }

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
    }

    // Input: clean the samples, keep them as the dry signal, apply the input gain.
    {
        const auto feed = [&] (float* samples, float* dry, auto gain)
        {
            auto peak = peaks.input;
            for (size_t i = 0; i < (size_t) n; ++i)
            {
                const auto x = finiteOrZero (samples[i]);
                dry[i] = x;
                const auto scaled = gain[i] * x;
                samples[i] = scaled;
                peak = std::max (peak, isFiniteSample (scaled) ? std::fabs (scaled) : 0.0f);
            }
            peaks.input = peak;
        };

        if (inputRamps)
        {
            feed (left, dryLeft.data(), RampedValues::of (inputGainRamp));
            if (stereo)
                feed (right, dryRight.data(), RampedValues::of (inputGainRamp));
        }
        else
        {
            feed (left, dryLeft.data(), inputGain);
            if (stereo)
                feed (right, dryRight.data(), inputGain);
        }
    }

    // Switchable filters before the pedal.
    if (filterRamps)
        runSwitchableFilters (preHighPass, preLowPass, left, right, n, RampedValues::of (preWeightRamp),
                              RampedValues::of (hpfAmountRamp), RampedValues::of (lpfAmountRamp),
                              PerSampleCoefficients { hpfCoefficientRamp.data() },
                              PerSampleCoefficients { lpfCoefficientRamp.data() });
    else if (pre.value > audibleWeight)
        runSwitchableFilters (preHighPass, preLowPass, left, right, n, pre, hpfAmount, lpfAmount,
                              ConstantCoefficients { hpfCoefficients() }, ConstantCoefficients { lpfCoefficients() });

    // The pedal between its fixed filters.
    pedalInputHighPass.process (left, right, n);

    const std::span<float> leftBlock (left, (size_t) n);
    const auto rightBlock = stereo ? std::span<float> (right, (size_t) n) : std::span<float>();

    if (dualRamps)
        pedalCompressor.process (compressorSettings, leftBlock, rightBlock, RampedValues::of (dualAmountRamp));
    else
        pedalCompressor.process (compressorSettings, leftBlock, rightBlock, dualAmount);

    StereoBiquad::processCascade (pedalOutputHighPass, pedalOutputLowPass, left, right, n);

    // Pedal output gain and saturation; the saturation is skipped once bypass has faded in.
    for (auto* channel : { left, right })
    {
        if (channel == nullptr)
            continue;

        if (pedalRamps)
        {
            applyGain (channel, n, RampedValues::of (pedalOutputRamp));
            saturate (channel, n, RampedValues::of (wetEnableRamp));
        }
        else
        {
            applyGain (channel, n, pedalGain);
            if (wetEnable.value > audibleWeight)
                saturate (channel, n, wetEnable);
        }
    }

    // Switchable filters after the pedal.
    if (filterRamps)
        runSwitchableFilters (postHighPass, postLowPass, left, right, n, RampedValues::of (placementRamp),
                              RampedValues::of (hpfAmountRamp), RampedValues::of (lpfAmountRamp),
                              PerSampleCoefficients { hpfCoefficientRamp.data() },
                              PerSampleCoefficients { lpfCoefficientRamp.data() });
    else if (post.value > audibleWeight)
        runSwitchableFilters (postHighPass, postLowPass, left, right, n, post, hpfAmount, lpfAmount,
                              ConstantCoefficients { hpfCoefficients() }, ConstantCoefficients { lpfCoefficients() });

    for (auto* channel : { left, right })
        if (channel != nullptr)
        {
            if (outputRamps)
                applyGain (channel, n, RampedValues::of (outputGainRamp));
            else
                applyGain (channel, n, outputGain);
        }

    if (limiterRamps)
        limiter.process (limiterSettings, leftBlock, rightBlock, RampedValues::of (limiterReleaseRamp),
                         RampedValues::of (dualAmountRamp), RampedValues::of (limiterAmountRamp));
    else
        limiter.process (limiterSettings, leftBlock, rightBlock, limiterRelease, dualAmount, limiterAmount);

    // Phase delay and polarity.
    phaseDelay.write (0, leftBlock);
    if (stereo)
        phaseDelay.write (1, rightBlock);

    for (int channel = 0; channel < (stereo ? 2 : 1); ++channel)
    {
        auto* samples = channel == 0 ? left : right;
        if (delayRamps)
            delayAndFlip (phaseDelay, channel, samples, n, maxDelaySamples, RampedValues::of (delayRamp), RampedValues::of (polarityRamp));
        else
            delayAndFlip (phaseDelay, channel, samples, n, maxDelaySamples, delay, polarity);
    }

    phaseDelay.advance (n);

    // Dry/wet mix.
    auto outputPeak = peaks.output;
    for (int channel = 0; channel < (stereo ? 2 : 1); ++channel)
    {
        auto* samples = channel == 0 ? left : right;
        const auto* dry = channel == 0 ? dryLeft.data() : dryRight.data();
        const auto peak = mixRamps ? mixInto (samples, dry, n, RampedValues::of (wetEnableRamp), RampedValues::of (mixRamp), wetFailed)
                                   : mixInto (samples, dry, n, wetEnable, mix, wetFailed);
        outputPeak = std::max (outputPeak, peak);
    }
    peaks.output = outputPeak;
}
