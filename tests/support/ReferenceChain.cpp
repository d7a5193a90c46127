/*
 * Renders the chain one sample at a time. prepare sets the rate, the filters, the delay line and
 * every smoother to the given values with no ramp, and process then sets each smoother's target
 * once per block and walks the samples. Per sample the signal goes through input gain, the
 * switchable pre filters, a 20 Hz high-pass, the compressor, the 12 Hz high-pass and output
 * low-pass, pedal gain, saturation, the switchable post filters, output gain, the limiter and the
 * delay. It is then blended with the dry input by wet times mix. The compressor and limiter keep
 * left, right and linked gain states across blocks.
 */
#include "ReferenceChain.h"

#include "engine/dsp/FloatMath.h"

#include <cmath>

namespace
{
    float dbToGain (float db)
    {
        // Decibels to linear gain: 0 dB gives 1, -6 dB about 0.501 and +12 dB about 3.98.
        return std::pow (10.0f, db * 0.05f);
    }

    float roundHalfAway (float x)
    {
        // std::round takes halves away from zero, so 9.5 Hz becomes 10 and counts as on.
        return std::round (x);
    }

    bool hpfOn (float hz)
    {
        // After rounding, a cutoff below 10 Hz turns the high-pass off, and in lpfOn one above
        // 20000 Hz turns the low-pass off, so the defaults of 0 and 20001 Hz leave both off.
        return roundHalfAway (hz) >= 10.0f;
    }
    bool lpfOn (float hz)
    {
        return roundHalfAway (hz) <= 20000.0f;
    }

    float finite (float x)
    {
        return std::isfinite (x) ? x : 0.0f;
    }
} // namespace

void ReferenceChain::Svf::setCutoff (float hz, double rate)
{
    r2 = (float) (1.0 / (1.0f / std::sqrt (2.0f)));
    // g is tan(pi hz / rate) from the chain's own tangent, and h = 1 / (1 + r2 g + g squared); r2
    // = 1 / (1 / sqrt 2), about 1.414, is twice the resonance.
    g = FloatMath::tanPi ((double) hz / rate);
    h = (float) (1.0 / (1.0 + r2 * g + g * g));
}

float ReferenceChain::Svf::processSample (int c, float x)
{
    const auto high = h * (x - s1[c] * (g + r2) - s2[c]);
    const auto band = high * g + s1[c];
    s1[c] = high * g + band;
    const auto low = band * g + s2[c];
    s2[c] = band * g + low;
    return highPass ? high : low;
}

void ReferenceChain::Svf::reset()
{
    s1[0] = s1[1] = s2[0] = s2[1] = 0.0f;
}

// Rounds the cutoff, clamps it to 10..20000 Hz and keeps it below 0.49 times the rate. At 44100 Hz
// the cap is 21609 Hz, so 20000 stays; at 32000 Hz a 20000 Hz request becomes 15680.
float ReferenceChain::hpfCutoff (float hz) const
{
    return std::min (std::clamp (roundHalfAway (hz), 10.0f, 20000.0f), (float) (0.49 * rate));
}

float ReferenceChain::lpfCutoff (float hz) const
{
    return std::min (std::clamp (roundHalfAway (hz), 10.0f, 20000.0f), (float) (0.49 * rate));
}

void ReferenceChain::prepare (double sampleRate, int blockSize, const Values& v)
{
    rate = std::isfinite (sampleRate) && sampleRate >= 8000.0 ? sampleRate : 44100.0;
    const auto rateF = (float) rate;
    const juce::dsp::ProcessSpec spec { rate, (juce::uint32) std::max (1, blockSize), 2 };

    // These sections are fixed: a 20 Hz high-pass before the compressor, and after it a 12 Hz
    // high-pass and a low-pass at 20000 Hz, or at 0.49 times the rate when that is lower.
    const auto inCoefficients = juce::dsp::IIR::Coefficients<float>::makeHighPass (rate, 20.0f, 0.7f);
    const auto outHighCoefficients = juce::dsp::IIR::Coefficients<float>::makeHighPass (rate, 12.0f, 0.707f);
    const auto outLowCoefficients = juce::dsp::IIR::Coefficients<float>::makeLowPass (rate, std::min (0.49f * rateF, 20000.0f), 0.7f);
    for (int c = 0; c < 2; ++c)
    {
        inputHighPass[(size_t) c].coefficients = inCoefficients;
        outputHighPass[(size_t) c].coefficients = outHighCoefficients;
        outputLowPass[(size_t) c].coefficients = outLowCoefficients;
        inputHighPass[(size_t) c].reset();
        outputHighPass[(size_t) c].reset();
        outputLowPass[(size_t) c].reset();
    }

    for (auto* f : { &preHigh, &preLow, &postHigh, &postLow })
        f->reset();
    preHigh.highPass = postHigh.highPass = true;
    preLow.highPass = postLow.highPass = false;

    const auto start = [this] (Smoothed& s, double seconds, float value)
    {
        s.reset (rate, seconds);
        s.setCurrentAndTargetValue (value);
    };

    start (inputGain, 0.02, dbToGain (v.inputGainDb));
    start (outputGain, 0.02, dbToGain (v.outputGainDb));
    start (pedalGain, 0.02, dbToGain (v.pedalOutputDb));
    start (divu, 0.02, v.divu);
    start (mix, 0.02, v.mixPercent / 100.0f);
    start (wet, 0.02, v.bypass ? 0.0f : 1.0f);
    start (polarity, 0.05, v.polarity ? -1.0f : 1.0f);
    start (placement, 0.02, v.placement == 1 ? 1.0f : 0.0f);
    start (hpfCut, 0.02, hpfCutoff (v.hpfHz));
    start (lpfCut, 0.02, lpfCutoff (v.lpfHz));
    start (hpfAmount, 0.04, hpfOn (v.hpfHz) ? 1.0f : 0.0f);
    start (lpfAmount, 0.02, lpfOn (v.lpfHz) ? 1.0f : 0.0f);

    // Linked is 0 and dual is 1; lastDual records which gain states are current, so process can
    // hand them over when the mode changes.
    lastDual = v.channelMode == 1 ? 1 : 0;
    start (dual, 0.023, (float) lastDual);

    const auto releaseFor = [rateF] (int mode)
    { return std::exp (-1.0f / (rateF * (mode == 2 ? 0.01f : 0.15f))); };
    start (limiterAmount, 0.023, v.limiterMode > 0 ? 1.0f : 0.0f);
    start (limiterRelease, 0.023, releaseFor (v.limiterMode));

    // Room for 6 ms of delay, capped at 8192 samples: at 44100 Hz that is ceil(264.6) = 265, and
    // the delay line gets 8 more samples on top.
    maxDelay = std::clamp ((int) std::ceil (0.006f * rateF), 0, 8192);
    delayLine.setMaximumDelayInSamples (maxDelay + 8);
    delayLine.prepare (spec);
    delayLine.reset();
    start (delay, 0.023, std::clamp (v.delayMs * 0.001f * rateF, 0.0f, (float) maxDelay));

    gainLeft = gainRight = gainLinked = 1.0f;
    limitLeft = limitRight = limitLinked = 1.0f;
}

void ReferenceChain::compress (float& left, float& right, bool stereo, float a)
{
    const auto target = [this] (float x)
    {
        const auto level = std::max (x, 1.0e-12f);
        if (level <= threshold)
            return 1.0f;
        const auto over = level * (1.0f / std::max (1.0e-12f, threshold));
        return std::clamp (FloatMath::inverseCubeRoot (over * over), 0.0f, 1.0f);
    };
    // One-pole smoothing toward the target, using the attack coefficient when the gain must fall
    // and the release coefficient when it may rise.
    const auto smooth = [this] (float& g, float t)
    {
        const auto c = g > t ? attack : release;
        g = t * (1.0f - c) + g * c;
    };

    if (!stereo)
    {
        smooth (gainLeft, target (std::fabs (left)));
        left = gainLeft * makeup * left;
        return;
    }

    smooth (gainLinked, target (std::max (std::fabs (left), std::fabs (right))));
    smooth (gainLeft, target (std::fabs (left)));
    smooth (gainRight, target (std::fabs (right)));
    // a is the dual amount: 1 uses each channel's own gain, 0 the linked gain taken from the
    // louder channel, and values in between crossfade while the mode ramps.
    left = makeup * left * (a * gainLeft + (1.0f - a) * gainLinked);
    right = makeup * right * (a * gainRight + (1.0f - a) * gainLinked);
}

void ReferenceChain::limit (float& left, float& right, bool stereo, float c, float a, float amount)
{
    // The threshold is 10^-0.0005, about -0.01 dB, and the clip ceiling 10^-0.00015, about -0.003
    // dB, just above it, so the clip only catches what the gain leaves over.
    const auto thresholdL = std::pow (10.0f, -0.0005f);
    const auto ceiling = std::pow (10.0f, -0.00015f);
    const auto update = [&] (float& g, float peak)
    {
        const auto target = peak > thresholdL ? thresholdL / peak : 1.0f;
        // The gain drops straight to the target when a peak needs more reduction, and otherwise
        // recovers with release coefficient c.
        g = g > target ? target : target * (1.0f - c) + g * c;
    };
    const auto clip = [ceiling] (float x)
    { return std::clamp (x, -ceiling, ceiling); };

    if (!stereo)
    {
        update (limitLeft, std::fabs (left));
        const auto out = clip (left * limitLeft);
        left = left + (out - left) * amount;
        return;
    }

    update (limitLinked, std::max (std::fabs (left), std::fabs (right)));
    const auto linkedLeft = clip (left * limitLinked), linkedRight = clip (right * limitLinked);
    update (limitLeft, std::fabs (left));
    update (limitRight, std::fabs (right));
    const auto mixedLeft = a * clip (left * limitLeft) + (1.0f - a) * linkedLeft;
    const auto mixedRight = a * clip (right * limitRight) + (1.0f - a) * linkedRight;
    left = left + (mixedLeft - left) * amount;
    right = right + (mixedRight - right) * amount;
}

void ReferenceChain::process (const Values& v, float* left, float* right, int numSamples)
{
    const auto rateF = (float) rate;
    const auto stereo = right != nullptr;

    // Block targets, in the order the chain sets them.
    wet.setTargetValue (v.bypass ? 0.0f : 1.0f);
    inputGain.setTargetValue (dbToGain (v.inputGainDb));
    outputGain.setTargetValue (dbToGain (v.outputGainDb));
    mix.setTargetValue (v.mixPercent / 100.0f);
    limiterAmount.setTargetValue (v.limiterMode > 0 ? 1.0f : 0.0f);
    limiterRelease.setTargetValue (std::exp (-1.0f / (rateF * (v.limiterMode == 2 ? 0.01f : 0.15f))));

    const auto dualFlag = stereo && v.channelMode == 1 ? 1 : 0;
    // On entering dual mode both channels start from the linked gain. On leaving it the linked
    // gain takes the smaller of the two, so neither hand-over raises the gain at once. This
    // happens only for stereo blocks.
    if (stereo && dualFlag != lastDual)
    {
        if (dualFlag == 1)
        {
            gainLeft = gainRight = gainLinked;
            limitLeft = limitRight = limitLinked;
        }
        else
        {
            gainLinked = std::min (gainLeft, gainRight);
            limitLinked = std::min (limitLeft, limitRight);
        }
        lastDual = dualFlag;
    }
    dual.setTargetValue ((float) dualFlag);

    divu.setTargetValue (v.divu);
    pedalGain.setTargetValue (dbToGain (v.pedalOutputDb));
    placement.setTargetValue (v.placement == 1 ? 1.0f : 0.0f);
    polarity.setTargetValue (v.polarity ? -1.0f : 1.0f);
    // Cutoff targets move only while a filter is on, so a filter being switched off fades out at
    // the cutoff it had.
    if (hpfOn (v.hpfHz))
        hpfCut.setTargetValue (hpfCutoff (v.hpfHz));
    if (lpfOn (v.lpfHz))
        lpfCut.setTargetValue (lpfCutoff (v.lpfHz));
    hpfAmount.setTargetValue (hpfOn (v.hpfHz) ? 1.0f : 0.0f);
    lpfAmount.setTargetValue (lpfOn (v.lpfHz) ? 1.0f : 0.0f);
    delay.setTargetValue (std::clamp (v.delayMs * 0.001f * rateF, 0.0f, (float) maxDelay));

    // Compressor settings from the sensitivity and the divu value at the block start.
    const auto s = std::clamp (v.sensitivity / 10.0f, 0.0f, 1.0f);
    // divu's value at the block start, not its per-sample ramp, sets the compressor for the whole
    // block.
    const auto n = std::clamp (divu.getCurrentValue(), 0.0f, 100.0f) * 0.01f;
    // With sensitivity 5 (s = 0.5) and divu 50 (n = 0.5) this gives a threshold of -25 dB, makeup
    // of 7.5 dB, 3 ms attack and 180 ms release. divu 100 gives -31 dB, 40 ms and 500 ms. The two
    // attack and release pieces meet at n = 0.5.
    const auto thresholdDb = -10.0f - 30.0f * s - (n > 0.5f ? 12.0f * (n - 0.5f) : 0.0f);
    threshold = dbToGain (thresholdDb);
    makeup = dbToGain (3.0f + 9.0f * s);
    const auto attackMs = n <= 0.5f ? 1.0f + 4.0f * n : 3.0f + 74.0f * (n - 0.5f);
    const auto releaseMs = n <= 0.5f ? 30.0f + 300.0f * n : 180.0f + 640.0f * (n - 0.5f);
    attack = std::exp (-1.0f / std::max (1.0f, attackMs * 0.001f * rateF));
    release = std::exp (-1.0f / std::max (1.0f, releaseMs * 0.001f * rateF));

    // Decided once per block: the limiter runs for the whole block if its amount is, or is
    // heading, above about zero.
    const auto limiterActive = limiterAmount.getCurrentValue() > 0.000001f || limiterAmount.getTargetValue() > 0.000001f;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto gIn = inputGain.getNextValue(), gOut = outputGain.getNextValue(), gPedal = pedalGain.getNextValue();
        const auto wetNow = wet.getNextValue(), mixNow = mix.getNextValue(), post = placement.getNextValue();
        const auto pol = polarity.getNextValue(), hA = hpfAmount.getNextValue(), lA = lpfAmount.getNextValue();
        const auto dualNow = dual.getNextValue();
        const auto a = stereo ? std::clamp (dualNow, 0.0f, 1.0f) : 1.0f;
        divu.getNextValue();

        const auto hpfNow = hpfCut.getNextValue(), lpfNow = lpfCut.getNextValue();
        for (auto* f : { &preHigh, &postHigh })
            f->setCutoff (hpfNow, rate);
        for (auto* f : { &preLow, &postLow })
            f->setCutoff (lpfNow, rate);

        const auto d = std::clamp (finite (delay.getNextValue()), 0.0f, (float) maxDelay);

        const auto dryL = finite (left[i]);
        const auto dryR = stereo ? finite (right[i]) : 0.0f;
        float x[2] { gIn * dryL, gIn * dryR };
        const auto channels = stereo ? 2 : 1;

        // A filter pair with a weight. It is skipped entirely at near-zero weight, which also
        // freezes its states. hA and lA blend each filter in, and the weight blends the whole pair
        // with its input.
        const auto switchable = [&] (Svf& high, Svf& low, float weight)
        {
            if (weight <= 0.000001f)
                return;
            for (int c = 0; c < channels; ++c)
            {
                const auto in = x[c];
                const auto h = in + hA * (high.processSample (c, in) - in);
                const auto l = h + lA * (low.processSample (c, h) - h);
                x[c] = in + (l - in) * weight;
            }
        };

        // Placement 0 runs the filter pair before the compressor and 1 after the saturation; in
        // between, both run partly.
        switchable (preHigh, preLow, 1.0f - post);
        for (int c = 0; c < channels; ++c)
            x[c] = inputHighPass[(size_t) c].processSample (x[c]);
        compress (x[0], x[1], stereo, a);
        for (int c = 0; c < channels; ++c)
        {
            x[c] = outputLowPass[(size_t) c].processSample (outputHighPass[(size_t) c].processSample (x[c]));
            x[c] *= gPedal;
            if (wetNow > 0.000001f)
                x[c] = std::tanh (1.8f * x[c]);
        }
        switchable (postHigh, postLow, post);
        for (int c = 0; c < channels; ++c)
            x[c] *= gOut;

        const auto limiterRelaseNow = limiterRelease.getNextValue();
        const auto limiterAmountNow = limiterAmount.getNextValue();
        if (limiterActive)
            limit (x[0], x[1], stereo, limiterRelaseNow, a, limiterAmountNow);

        const float dry[2] { dryL, dryR };
        float* out[2] { left, right };
        for (int c = 0; c < channels; ++c)
        {
            delayLine.pushSample (c, x[c]);
            const auto wetSignal = delayLine.popSample (c, d) * pol;
            const auto m = wetNow * mixNow;
            // dry is the input before input gain and m is wet times mix, so bypass or 0 % mix
            // gives back the dry input.
            out[c][i] = dry[c] + (wetSignal - dry[c]) * m;
        }
    }

    // A limiter that sat out the block restarts from unity gain.
    if (!limiterActive)
        limitLeft = limitRight = limitLinked = 1.0f;
}
