#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>

/** An independent rendering of the plug-in's signal chain for tests: one plain per-sample loop
    written from the chain's description, built from the framework's biquads, delay line and
    smoothers, a textbook topology-preserving state-variable filter and the C library's tanh.
    Tests compare the processor against it. It expects finite input.

    Up to the saturation it uses the chain's own float-precision cube root and tangent (tested
    against the C library on their own): the float high-pass sections at 12 Hz and 20 Hz turn any
    last-place difference upstream of them into sub-audio drift of about 1e-3, which would hide
    real differences, so everything before them has to agree to the bit. */
class ReferenceChain
{
public:
    /** Parameter values in the parameters' own units. */
    struct Values
    {
        float inputGainDb = 0.0f, outputGainDb = 0.0f;
        float sensitivity = 5.0f, divu = 50.0f, pedalOutputDb = 0.0f;
        float mixPercent = 100.0f, delayMs = 0.0f;
        float hpfHz = 0.0f, lpfHz = 20001.0f;
        int limiterMode = 0, channelMode = 0, placement = 0;
        bool polarity = false, bypass = false;
    };

    void prepare (double sampleRate, int blockSize, const Values& values);

    /** Processes one block (at most the prepared size) of one or two channels in place. */
    void process (const Values& values, float* left, float* right, int numSamples);

private:
    using Smoothed = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using Biquad = juce::dsp::IIR::Filter<float>;

    /** Topology-preserving state-variable filter, resonance 1 / sqrt 2, one output. */
    struct Svf
    {
        bool highPass = true;
        float g = 0.0f, h = 1.0f, r2 = 0.0f;
        float s1[2] {}, s2[2] {};

        void setCutoff (float hz, double rate);
        float processSample (int channel, float x);
        void reset();
    };

    void compress (float& left, float& right, bool stereo, float dualAmount);
    void limit (float& left, float& right, bool stereo, float release, float dualAmount, float amount);
    float hpfCutoff (float hz) const;
    float lpfCutoff (float hz) const;

    double rate = 44100.0;
    int maxDelay = 0;
    std::array<Biquad, 2> inputHighPass, outputHighPass, outputLowPass;
    Svf preHigh, preLow, postHigh, postLow;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> delayLine { 16 };

    Smoothed inputGain, outputGain, pedalGain, mix, wet, polarity, placement, divu;
    Smoothed hpfCut, lpfCut, hpfAmount, lpfAmount, dual, limiterAmount, limiterRelease, delay;

    float gainLeft = 1.0f, gainRight = 1.0f, gainLinked = 1.0f;
    float limitLeft = 1.0f, limitRight = 1.0f, limitLinked = 1.0f;
    int lastDual = 0;

    // Per-block compressor settings.
    float threshold = 1.0f, makeup = 1.0f, attack = 0.0f, release = 0.0f;
};
