/*
 * Benchmarks this plug-in against two LV2 effects on identical stereo pink noise. Each case builds
 * a Feed and one processor wrapper: Direct calls processBlock in place, Hosted drives the built
 * VST3 bundle, and Anchor runs an LV2 plug-in through lilv. All three wrappers offer the same
 * process(Feed&), so the template run() settles any of them untimed and then times one block per
 * iteration. The hosted working-chain case first checks, on fresh instances, that the bundle's
 * output equals processBlock's bit for bit, and is skipped otherwise. registerAll() names every
 * case after AnchorCases and adds one run per block size.
 */
#include "AnchorCases.h"
#include "Lv2Plugin.h"
#include "PinkNoise.h"
#include "Vst3Plugin.h"

#include "engine/TrimbelAudioProcessor.h"
#include "engine/params/ParameterIds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;

    // Long enough for every ramp to finish and every detector to settle before timing starts.
    constexpr int settleSamples = 48000;

    const PinkNoise& noise()
    {
        // Built once on first use and shared, so every case and repetition reads the same two
        // seconds of noise at 48 kHz (96,000 frames).
        static const auto signal = PinkNoise::make (96000, -12.0f);
        return signal;
    }

    // The settings a user would work with: limiter "Aggro", both filters in, a high sensitivity.
    const std::pair<const char*, float> workingChain[] {
        { ParameterIds::limiterButton, 2.0f },
        { ParameterIds::hpfHz, 80.0f },
        { ParameterIds::lpfHz, 12000.0f },
        { ParameterIds::divuPedalSensitivity, 8.0f },
    };

    /** Walks through the noise block by block, the same way for every case. */
    class Feed
    {
    public:
        explicit Feed (int blockSizeToUse)
            : blockSize (blockSizeToUse)
            , inLeft ((size_t) blockSize)
            , inRight ((size_t) blockSize)
            , outLeft ((size_t) blockSize)
            , outRight ((size_t) blockSize)
        {
        }

        void next()
        {
            const auto& signal = noise();
            std::copy_n (signal.left.data() + position, blockSize, inLeft.data());
            std::copy_n (signal.right.data() + position, blockSize, inRight.data());
            // Wrapping modulo the length minus one block keeps every copy inside the signal. With
            // 96,000 frames and 512-sample blocks the modulus is 95,488, so position 95,232 is
            // followed by 256, and no copy reads past frame 95,999.
            position = (position + blockSize) % ((int) signal.left.size() - blockSize);
        }

        const int blockSize;
        std::vector<float> inLeft, inRight, outLeft, outRight;

    private:
        int position = 0;
    };

    // The module just built, or another build's (TRIMBEL_VST3_MODULE in the environment) to
    // compare two builds on the same machine.
    std::string moduleUnderTest()
    {
        const auto* fromEnvironment = std::getenv ("TRIMBEL_VST3_MODULE");
        // A variable that is set but empty falls back to the path fixed at build time.
        return fromEnvironment != nullptr && *fromEnvironment != 0 ? fromEnvironment : TRIMBEL_VST3_MODULE;
    }

    // processBlock called directly, in place, as the plug-in's VST3 client calls it.
    class Direct
    {
    public:
        Direct (int blockSize, bool working)
        {
            processor.setRateAndBufferSizeDetails (rate, blockSize);
            processor.prepareToPlay (rate, blockSize);
            if (working)
                for (const auto& [id, value] : workingChain)
                    if (auto* parameter = processor.apvts.getParameter (id))
                        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }

        void process (Feed& feed)
        {
            // The buffer refers to the feed's input arrays, so the result replaces the input in
            // inLeft and inRight, and outLeft and outRight stay unused; hostedMatchesDirect relies
            // on that.
            float* channels[] { feed.inLeft.data(), feed.inRight.data() };
            juce::AudioBuffer<float> buffer (channels, 2, feed.blockSize);
            processor.processBlock (buffer, midi);
        }

        TrimbelAudioProcessor processor;

    private:
        juce::MidiBuffer midi;
    };

    // The built bundle through the VST3 interfaces; settings arrive as host automation.
    class Hosted
    {
    public:
        Hosted (int blockSize, bool working)
            : plugin (moduleUnderTest(), rate, blockSize)
        {
            // When the bundle failed to load there is nothing to automate; hostedCase reports the
            // error.
            if (!working || !plugin.error().empty())
                return;

            // This local processor only supplies each parameter's range, so the raw values of
            // workingChain become the same normalised values that Direct sets.
            TrimbelAudioProcessor layout;
            for (const auto& [id, value] : workingChain)
                if (auto* parameter = layout.apvts.getParameter (id))
                    plugin.setParameter (Vst3Plugin::juceParameterId (id), parameter->convertTo0to1 (value));
        }

        void process (Feed& feed)
        {
            plugin.process (feed.inLeft.data(), feed.inRight.data(), feed.outLeft.data(), feed.outRight.data(), feed.blockSize);
        }

        Vst3Plugin plugin;
    };

    class Anchor
    {
    public:
        explicit Anchor (const char* uri)
            : plugin (uri, rate)
        {
        }

        void process (Feed& feed)
        {
            plugin.process (feed.inLeft.data(), feed.inRight.data(), feed.outLeft.data(), feed.outRight.data(), feed.blockSize);
        }

        Lv2Plugin plugin;
    };

    template <typename Processor>
    void run (benchmark::State& state, Processor& processor, Feed& feed)
    {
        // Untimed warm-up over 48,000 samples, e.g. 750 blocks of 64 or 94 blocks of 512, since
        // the loop rounds up.
        for (int done = 0; done < settleSamples; done += feed.blockSize)
        {
            feed.next();
            processor.process (feed);
        }

        for (auto _ : state)
        {
            feed.next();
            processor.process (feed);
            // Both arrays are marked as used, since Direct leaves its result in the inputs while
            // the other wrappers write to the outputs.
            benchmark::DoNotOptimize (feed.outLeft.data());
            benchmark::DoNotOptimize (feed.inLeft.data());
            benchmark::ClobberMemory();
        }

        // kIsRate divides by the elapsed time and kInvert turns the rate into seconds per sample
        // of one channel. For example, 1,000 iterations of 512-sample stereo blocks in 10 ms give
        // 1,024,000 sample-channels, about 9.8 ns each.
        state.counters["per_sample_channel"] = benchmark::Counter ((double) state.iterations() * feed.blockSize * 2.0,
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    // The hosted plug-in must give exactly what processBlock gives for the same settings and input,
    // or the two figures would not describe the same work.
    bool hostedMatchesDirect (int blockSize)
    {
        Feed feed (blockSize);
        Hosted hosted (blockSize, true);
        Direct direct (blockSize, true);

        for (int done = 0; done < settleSamples; done += blockSize)
        {
            feed.next();
            // Hosted must run first: it reads inLeft and inRight, which Direct then overwrites in
            // place with its own result.
            hosted.process (feed);
            direct.process (feed);
            // Bitwise comparison of the hosted outputs with Direct's in-place result; a difference
            // in any block of the settling span fails the check.
            if (std::memcmp (feed.outLeft.data(), feed.inLeft.data(), sizeof (float) * (size_t) blockSize) != 0
                || std::memcmp (feed.outRight.data(), feed.inRight.data(), sizeof (float) * (size_t) blockSize) != 0)
                return false;
        }

        return true;
    }

    void hostedCase (benchmark::State& state, bool working)
    {
        const auto blockSize = (int) state.range (0);
        Feed feed (blockSize);
        Hosted hosted (blockSize, working);

        // A bundle that did not load skips the case with its own error text instead of timing
        // nothing.
        if (!hosted.plugin.error().empty())
            return state.SkipWithError (hosted.plugin.error().c_str());

        // Only the working chain is compared, and on separate instances, so the timed instance
        // starts untouched; the defaults case is not checked.
        if (working && !hostedMatchesDirect (blockSize))
            return state.SkipWithError ("the hosted plug-in's output differs from processBlock's");

        run (state, hosted, feed);
    }

    void directCase (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        Feed feed (blockSize);
        Direct direct (blockSize, true);
        run (state, direct, feed);
    }

    void anchorCase (benchmark::State& state, const char* uri)
    {
        const auto blockSize = (int) state.range (0);
        Feed feed (blockSize);
        Anchor anchor (uri);

        if (!anchor.plugin.isLoaded())
            return state.SkipWithError ((std::string ("not installed: ") + uri).c_str());

        run (state, anchor, feed);
    }
} // namespace

void AnchorCases::registerAll()
{
    // Each registration is named "anchor/" plus the case name, gets a fastest-repetition statistic
    // and one run per entry of blockSizes. Its full names therefore match AnchorCases::name, such
    // as "anchor/ours_hosted_defaults/64".
    const auto add = [] (const char* caseName, auto&& function)
    {
        auto* bench = benchmark::RegisterBenchmark ((std::string ("anchor/") + caseName).c_str(), function);
        bench->ComputeStatistics (fastestStatistic, [] (const std::vector<double>& values)
            { return *std::min_element (values.begin(), values.end()); });
        for (auto blockSize : blockSizes)
            bench->Arg (blockSize);
    };

    add (hostedWorking, [] (benchmark::State& state)
        { hostedCase (state, true); });
    add (directWorking, [] (benchmark::State& state)
        { directCase (state); });
    add (hostedDefaults, [] (benchmark::State& state)
        { hostedCase (state, false); });
    add (firstAnchor, [] (benchmark::State& state)
        { anchorCase (state, "http://gareus.org/oss/lv2/darc#stereo"); });
    add (secondAnchor, [] (benchmark::State& state)
        { anchorCase (state, "http://gareus.org/oss/lv2/dpl#stereo"); });
}
