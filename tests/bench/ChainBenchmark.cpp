/*
 * Times TrimbelAudioProcessor::processBlock directly on a synthetic one-second stereo programme at
 * 48 kHz, in 64- and 512-sample blocks. ChainBench owns the processor and steps through the
 * programme one block per call. atRest times the default settings, everyParameterRamping keeps
 * ramps moving by swapping raw targets every 512 samples, and factoryPreset times each preset's
 * values. In every case parameters are set before prepare(), and each case reports time per sample
 * and channel plus its fastest repetition.
 */
#include "engine/TrimbelAudioProcessor.h"
#include "engine/params/ParameterIds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
    constexpr double benchRate = 48000.0;

    struct Values
    {
        const char* name;
        // Each value is in the parameter's own units; applyValues converts them to the normalised
        // range.
        float inputGain, outputGain, sensitivity, divu, pedalOutput, mix, hpf, lpf, limiter, placement, delayMs;
    };

    // The factory presets' values.
    const Values factoryPresets[] {
        { "Default", 0.0f, 0.0f, 5.0f, 50.0f, 0.0f, 100.0f, 10.0f, 20000.0f, 0.0f, 0.0f, 0.0f },
        { "Punchy Pancakes", 0.0f, 0.0f, 7.5f, 38.0f, 1.5f, 100.0f, 35.0f, 18000.0f, 0.0f, 0.0f, 0.0f },
        { "Glue Factory", 0.0f, -0.5f, 6.2f, 64.0f, -1.5f, 92.0f, 20.0f, 16000.0f, 0.0f, 1.0f, 0.0f },
        { "Drumzilla Hug", 0.0f, 0.0f, 8.8f, 28.0f, 2.0f, 100.0f, 45.0f, 19000.0f, 1.0f, 0.0f, 0.0f },
        { "Whisper Smasher", 6.0f, -2.0f, 9.2f, 82.0f, 0.5f, 85.0f, 60.0f, 15000.0f, 1.0f, 1.0f, 0.25f },
    };

    // Music-like test input: a few partials and some noise near -10 dBFS, different per channel.
    juce::AudioBuffer<float> makeProgramme()
    {
        juce::AudioBuffer<float> programme (2, 48000);
        // A fixed seed makes the programme the same on every run.
        std::mt19937 random (7);
        std::uniform_real_distribution<float> noise (-0.05f, 0.05f);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < programme.getNumSamples(); ++i)
            {
                const auto t = (float) i / (float) benchRate;
                // A 2 Hz swell between 0 and 1 scales the tones; the noise is added unscaled on
                // top.
                const auto envelope = 0.5f + 0.5f * std::sin (6.2831853f * 2.0f * t);
                // The low partial is 110 Hz on the left and 113 Hz on the right; the 1,234 Hz
                // partial is the same on both channels.
                const auto tone = 0.2f * std::sin (6.2831853f * (110.0f + 3.0f * (float) channel) * t) + 0.1f * std::sin (6.2831853f * 1234.0f * t);
                programme.setSample (channel, i, envelope * tone + noise (random));
            }

        return programme;
    }

    void setParameter (TrimbelAudioProcessor& processor, const char* id, float value)
    {
        if (auto* parameter = processor.apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void applyValues (TrimbelAudioProcessor& processor, const Values& values)
    {
        setParameter (processor, ParameterIds::inputGain, values.inputGain);
        setParameter (processor, ParameterIds::outputGain, values.outputGain);
        setParameter (processor, ParameterIds::divuPedalSensitivity, values.sensitivity);
        setParameter (processor, ParameterIds::divuPedalDivu, values.divu);
        setParameter (processor, ParameterIds::divuPedalOutput, values.pedalOutput);
        setParameter (processor, ParameterIds::globalMix, values.mix);
        setParameter (processor, ParameterIds::hpfHz, values.hpf);
        setParameter (processor, ParameterIds::lpfHz, values.lpf);
        setParameter (processor, ParameterIds::limiterButton, values.limiter);
        setParameter (processor, ParameterIds::filterButton, values.placement);
        setParameter (processor, ParameterIds::msDelayForPhase, values.delayMs);
        // Bypass, channel mode and wet polarity are forced to 0 for every preset, so the cases
        // differ only in the listed values.
        setParameter (processor, ParameterIds::bypassOn, 0.0f);
        setParameter (processor, ParameterIds::channelMode, 0.0f);
        setParameter (processor, ParameterIds::wetPolarity, 0.0f);
    }

    // Two sets of raw values in the parameters' units; switching between them every 10.7 ms keeps
    // every ramp moving, since the shortest ramp takes 20 ms.
    void setRampTargets (TrimbelAudioProcessor& processor, bool second)
    {
        using namespace ParameterIds;
        // Entries follow the order of rawParameters; an index with no raw parameter is skipped
        // below.
        const float first[numRaw] { -3.0f, 4.0f, 30.0f, -2.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 80.0f, 8000.0f, 0.0f, 1.0f, 70.0f };
        const float other[numRaw] { 3.0f, 8.0f, 70.0f, 2.0f, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 120.0f, 12000.0f, 1.0f, 2.0f, 100.0f };

        for (size_t i = 0; i < (size_t) numRaw; ++i)
            if (auto* raw = processor.rawParameters[i])
                raw->store (second ? other[i] : first[i]);
    }

    class ChainBench
    {
    public:
        explicit ChainBench (int blockSizeToUse)
            : blockSize (blockSizeToUse)
            , buffer (2, blockSizeToUse)
        {
            // Only records rate and block size; prepare() is separate so callers can set
            // parameters first.
            processor.setRateAndBufferSizeDetails (benchRate, blockSize);
        }

        void prepare() { processor.prepareToPlay (benchRate, blockSize); }

        void processNextBlock()
        {
            for (int channel = 0; channel < 2; ++channel)
                buffer.copyFrom (channel, 0, programme, channel, position, blockSize);

            // Wrapping modulo the length minus one block keeps every copy inside the 48,000-sample
            // programme; with 512-sample blocks the modulus is 47,488.
            position = (position + blockSize) % (programme.getNumSamples() - blockSize);
            // processBlock works in place on the copied block, so the programme itself never
            // changes.
            processor.processBlock (buffer, midi);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        TrimbelAudioProcessor processor;
        const int blockSize;

    private:
        juce::AudioBuffer<float> programme = makeProgramme();
        juce::AudioBuffer<float> buffer;
        juce::MidiBuffer midi;
        int position = 0;
    };

    void reportPerSample (benchmark::State& state, int blockSize)
    {
        // The same per-sample-and-channel figure as the anchor cases, so the two families compare
        // directly.
        state.counters["per_sample_channel"] = benchmark::Counter ((double) state.iterations() * blockSize * 2.0,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void atRest (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        ChainBench bench (blockSize);
        bench.prepare();

        for (auto _ : state)
            bench.processNextBlock();

        reportPerSample (state, blockSize);
    }

    void everyParameterRamping (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        ChainBench bench (blockSize);
        // The filters are moved off the Default preset's 10 Hz and 20 kHz before prepare, so the
        // processor starts from these values.
        setParameter (bench.processor, ParameterIds::hpfHz, 100.0f);
        setParameter (bench.processor, ParameterIds::lpfHz, 10000.0f);
        bench.prepare();

        int samplesSinceSwitch = 0;
        auto second = false;

        for (auto _ : state)
        {
            // Checked before each block, so the targets switch once every 512 samples: every 8
            // blocks of 64, or every block of 512. The first switch comes after the first 512
            // samples, which use the parameters as set above.
            if (samplesSinceSwitch >= 512)
            {
                second = !second;
                setRampTargets (bench.processor, second);
                samplesSinceSwitch = 0;
            }

            bench.processNextBlock();
            samplesSinceSwitch += blockSize;
        }

        reportPerSample (state, blockSize);
    }

    void factoryPreset (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        ChainBench bench (blockSize);
        // state.range(1) runs from 0 to 4, one value per preset; with two block sizes ArgsProduct
        // registers ten runs.
        applyValues (bench.processor, factoryPresets[state.range (1)]);
        bench.prepare();
        state.SetLabel (factoryPresets[state.range (1)].name);

        for (auto _ : state)
            bench.processNextBlock();

        reportPerSample (state, blockSize);
    }

    // The fastest repetition, reported also when only aggregates are.
    double fastest (const std::vector<double>& values)
    {
        return *std::min_element (values.begin(), values.end());
    }
} // namespace

// Each family adds a "min" statistic next to the default aggregates.
BENCHMARK (atRest)->Arg (64)->Arg (512)->ComputeStatistics ("min", fastest);
BENCHMARK (everyParameterRamping)->Arg (64)->Arg (512)->ComputeStatistics ("min", fastest);
BENCHMARK (factoryPreset)->ArgsProduct ({ { 64, 512 }, { 0, 1, 2, 3, 4 } })->ComputeStatistics ("min", fastest);
