#include "ConnectedInstance.h"
#include "HostApplication.h"
#include "../support/MessageLoop.h"

#include <gtest/gtest.h>

#include <public.sdk/source/common/memorystream.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <ostream>
#include <thread>
#include <vector>

using namespace Steinberg;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 64;

    // A stored value goes through the parameter's range and back.
    constexpr double tolerance = 1.0e-4;

    /** The parameter changes a host hands to one process() call: one point, for one parameter,
        at the start of the block, or none. Owned by the test, so not reference-counted. */
    class BlockChanges final : public Vst::IParameterChanges, public Vst::IParamValueQueue
    {
    public:
        BlockChanges() = default;
        BlockChanges (Vst::ParamID id, double value)
            : parameter (id)
            , point (value)
            , count (1)
        {
        }

        int32 PLUGIN_API getParameterCount() override { return count; }
        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override { return index >= 0 && index < count ? this : nullptr; }
        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID&, int32&) override { return nullptr; }

        Vst::ParamID PLUGIN_API getParameterId() override { return parameter; }
        int32 PLUGIN_API getPointCount() override { return count; }

        tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= count)
                return kResultFalse;

            offset = 0;
            value = point;
            return kResultTrue;
        }

        tresult PLUGIN_API addPoint (int32, Vst::ParamValue, int32&) override { return kResultFalse; }

        tresult PLUGIN_API queryInterface (const TUID, void** object) override
        {
            *object = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        Vst::ParamID parameter = Vst::kNoParamId;
        Vst::ParamValue point = 0.0;
        int32 count = 0;
    };

    /** The host's audio side of a connected instance: stereo buses, set-up, activation, and
        process() calls with the host's own buffers and a transport that plays or not. Set up
        and torn down on the host's thread; process() and setProcessing() belong to its audio
        thread. */
    class AudioSide
    {
    public:
        AudioSide (ConnectedInstance& instance, int preparedBlockSize)
            : component (*instance.componentForAudio())
        {
            if (component.queryInterface (Vst::IAudioProcessor::iid, (void**) &processor) != kResultOk)
                return;

            Vst::SpeakerArrangement in = Vst::SpeakerArr::kStereo, out = Vst::SpeakerArr::kStereo;
            if (processor->setBusArrangements (&in, 1, &out, 1) != kResultTrue)
                return;

            component.activateBus (Vst::kAudio, Vst::kInput, 0, true);
            component.activateBus (Vst::kAudio, Vst::kOutput, 0, true);

            Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, preparedBlockSize, sampleRate };
            if (processor->setupProcessing (setup) != kResultOk || component.setActive (true) != kResultOk)
                return;
            active = true;

            processor->setProcessing (true);
            processing = true;
        }

        ~AudioSide()
        {
            if (processing)
                processor->setProcessing (false);
            if (active)
                component.setActive (false);
            if (processor != nullptr)
                processor->release();
        }

        AudioSide (const AudioSide&) = delete;
        AudioSide& operator= (const AudioSide&) = delete;

        bool isReady() const { return processing; }

        /** One block of `blockSize` samples of a steady programme, written to `out` (two channels, one after the other)
            when given. */
        void process (bool playing, BlockChanges* changes = nullptr, float* out = nullptr)
        {
            float inLeft[blockSize], inRight[blockSize], outLeft[blockSize], outRight[blockSize];
            for (int i = 0; i < blockSize; ++i)
            {
                const auto t = (float) (position + i);
                inLeft[i] = 0.5f * std::sin (0.031f * t);
                inRight[i] = 0.4f * std::sin (0.057f * t);
            }

            float* inputs[] { inLeft, inRight };
            float* outputs[] { outLeft, outRight };
            Vst::AudioBusBuffers inputBus {}, outputBus {};
            inputBus.numChannels = outputBus.numChannels = 2;
            inputBus.channelBuffers32 = inputs;
            outputBus.channelBuffers32 = outputs;

            Vst::ProcessContext context {};
            context.state = (playing ? Vst::ProcessContext::kPlaying : 0) | Vst::ProcessContext::kTempoValid;
            context.sampleRate = sampleRate;
            context.tempo = 120.0;
            context.projectTimeSamples = position;

            Vst::ProcessData data;
            data.processMode = Vst::kRealtime;
            data.symbolicSampleSize = Vst::kSample32;
            data.numSamples = blockSize;
            data.numInputs = data.numOutputs = 1;
            data.inputs = &inputBus;
            data.outputs = &outputBus;
            data.inputParameterChanges = changes;
            data.processContext = &context;
            processor->process (data);
            position += blockSize;

            if (out != nullptr)
            {
                std::memcpy (out, outLeft, sizeof (outLeft));
                std::memcpy (out + blockSize, outRight, sizeof (outRight));
            }
        }

        /** `blocks` blocks on an audio thread of the host's, which ends processing afterwards
            when `thenStopProcessing` is set, as a host's audio thread tells the plug-in. */
        void playOnAudioThread (int blocks, bool playing, bool thenStopProcessing = false)
        {
            std::thread audioThread ([&]
                {
                for (int block = 0; block < blocks; ++block)
                    process (playing);
                if (thenStopProcessing)
                    stopProcessing(); });
            audioThread.join();
        }

        void stopProcessing()
        {
            processor->setProcessing (false);
            processing = false;
        }

        void deactivate()
        {
            component.setActive (false);
            active = false;
        }

    private:
        Vst::IComponent& component;
        Vst::IAudioProcessor* processor = nullptr;
        bool active = false, processing = false;
        int64 position = 0;
    };

    Vst::ParamID parameterId (ConnectedInstance& instance, const juce::String& title)
    {
        return instance.withController ([&] (auto& controller)
            {
            for (int32 i = 0; i < controller.getParameterCount(); ++i)
            {
                Vst::ParameterInfo info {};
                if (controller.getParameterInfo (i, info) == kResultOk
                    && juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*) info.title)) == title)
                    return info.id;
            }
            return Vst::kNoParamId; });
    }

    void setOnController (ConnectedInstance& instance, Vst::ParamID id, double value)
    {
        instance.withController ([&] (auto& controller)
            { controller.setParamNormalized (id, value); });
    }

    /** A parameter's value in the instance's component state, as the host saves it with its
        project: `probe`, another instance, loads the state and reads the value back. */
    double valueInState (ConnectedInstance& instance, ConnectedInstance& probe, Vst::ParamID id)
    {
        MemoryStream state;
        if (!instance.saveComponentState (state))
            return -1.0;

        probe.loadComponentState (state);
        return probe.withController ([&] (auto& controller)
            { return controller.getParamNormalized (id); });
    }

    /** The value of the processor's own parameter, which the plug-in's editor shows: the
        controller reads every parameter back from the processor when it is handed the component
        state. Replaces the controller's value with it. */
    double valueOfProcessorParameter (ConnectedInstance& instance, Vst::ParamID id)
    {
        MemoryStream state;
        if (!instance.saveComponentState (state))
            return -1.0;

        instance.setComponentStateOnly (state);
        return instance.withController ([&] (auto& controller)
            { return controller.getParamNormalized (id); });
    }

    enum class Ending
    {
        noMoreBlocks,
        setProcessingOff,
        setActiveOff
    };

    struct ProcessingCase
    {
        const char* name;
        int blocks; // process() calls on the audio thread before the change
        bool playing;
        Ending ending;
        bool arrivesBeforeTheCallReturns;
    };

    void PrintTo (const ProcessingCase& c, std::ostream* out)
    {
        *out << c.name;
    }

} // namespace

/** The module, a host, and a second instance that reads values back from saved states. */
class ControllerValue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.isLoaded());
        ASSERT_TRUE (probe.isReady());
        input = parameterId (probe, "Input");
        ASSERT_NE (input, Vst::kNoParamId);
    }

    /** Waits, running the message loop, for a parameter's value in the instance's state. */
    bool arrivesInState (ConnectedInstance& instance, Vst::ParamID id, double value)
    {
        return MessageLoop::runUntil ([&]
            { return std::abs (valueInState (instance, probe, id) - value) < tolerance; });
    }

    ModuleFactory module;
    HostApplication application { "Host" };
    ConnectedInstance probe { module, &application };
    Vst::ParamID input = Vst::kNoParamId;
};

class ValueSetOnTheController : public ControllerValue,
                                public ::testing::WithParamInterface<ProcessingCase>
{
};

// A host that stops calling process() once its transport stops (and sends no parameter flush)
// can only hand a change made on its parameter form to the controller. The processor must take
// it, or the host saves the old value with its project and the editor shows it, until playback
// resumes. It may wait a little while the host could still be processing, but no longer.
TEST_P (ValueSetOnTheController, ReachesTheProcessorWhenTheHostIsNotProcessing)
{
    const auto& c = GetParam();
    ConnectedInstance instance (module, &application);
    ASSERT_TRUE (instance.isReady());
    AudioSide audio (instance, blockSize);
    ASSERT_TRUE (audio.isReady());

    constexpr double newValue = 0.7;
    ASSERT_GT (std::abs (valueInState (instance, probe, input) - newValue), 0.1);

    audio.playOnAudioThread (c.blocks, c.playing, c.ending == Ending::setProcessingOff);

    // Against the rules without setProcessing (false) first, as some hosts do it.
    if (c.ending == Ending::setActiveOff)
        audio.deactivate();

    setOnController (instance, input, newValue);

    if (c.arrivesBeforeTheCallReturns)
        EXPECT_NEAR (valueInState (instance, probe, input), newValue, tolerance) << "right after the call";

    EXPECT_TRUE (arrivesInState (instance, input, newValue));
    EXPECT_NEAR (valueOfProcessorParameter (instance, input), newValue, tolerance);
}

INSTANTIATE_TEST_SUITE_P (ControllerValue, ValueSetOnTheController,
    ::testing::Values (ProcessingCase { "played, then no more blocks", 10, true, Ending::noMoreBlocks, false },
        ProcessingCase { "played, then setProcessing (false)", 10, true, Ending::setProcessingOff, true },
        ProcessingCase { "played, then setActive (false)", 10, true, Ending::setActiveOff, true },
        ProcessingCase { "never processed", 0, false, Ending::noMoreBlocks, true },
        ProcessingCase { "processed without playing", 10, false, Ending::noMoreBlocks, true }));

// A host may connect the controller only after it has set up processing. The controller must then
// still wait as long as the host's prepared blocks can take: with blocks of a second, a block that
// is a quarter of a second away is still to come, and a value set on the controller meanwhile must
// not overtake the values it brings.
TEST_F (ControllerValue, AControllerConnectedAfterTheSetUpWaitsForTheHostsBlocks)
{
    // Blocks of a second: the wait is four seconds, far above the quarter second passed here, so
    // a loaded machine does not end it by chance. Without the prepared size it would be 100 ms.
    constexpr int preparedBlockSize = 48000;
    constexpr int quarterBlockMs = 250;

    ConnectedInstance instance (module, &application, false);
    AudioSide audio (instance, preparedBlockSize);
    ASSERT_TRUE (audio.isReady());
    instance.connect();
    ASSERT_TRUE (instance.isReady());

    const auto before = valueInState (instance, probe, input);
    constexpr double newValue = 0.7;
    ASSERT_GT (std::abs (before - newValue), 0.1);

    audio.playOnAudioThread (10, true);
    setOnController (instance, input, newValue);
    MessageLoop::runUntil ([]
        { return false; },
        quarterBlockMs);
    EXPECT_NEAR (valueInState (instance, probe, input), before, tolerance) << "the host's next block is still to come";

    EXPECT_TRUE (arrivesInState (instance, input, newValue));
}

// During playback the host's automation reaches the processor through process(). A value the host
// sets on the controller in the same span (a user who moves a control while the automation plays)
// must not compete with it: not between the blocks, and not late, once playback has stopped.
TEST_F (ControllerValue, ChangesNothingTheAutomationSetsDuringPlayback)
{
    constexpr int numBlocks = 48;

    // The host prepares for blocks of half a second and plays short ones: the plug-in then waits
    // for two seconds without a block before it counts the host as stopped. With a short wait, an
    // audio thread that a loaded machine holds up between two blocks would look like a stop, and
    // a value set on the controller would arrive, rightly, and fail the test by chance.
    constexpr int preparedBlockSize = 24000;

    const auto sensitivity = parameterId (probe, "Sensitivity");
    ASSERT_NE (sensitivity, Vst::kNoParamId);

    struct Played
    {
        std::vector<float> output = std::vector<float> ((size_t) (numBlocks * 2 * blockSize));
        double inputInState = -1.0, inputOfProcessor = -1.0;
    };

    // Plays the blocks on an audio thread, with an automation ramp on Input: a new point every
    // fourth block. With `controllerValues`, the host's thread sets Input on the controller
    // between every two blocks, to values the ramp never takes, while the audio thread waits:
    // every value meets a processor that is playing, and is followed by a block.
    const auto play = [&] (bool controllerValues)
    {
        Played played;
        ConnectedInstance instance (module, &application);
        EXPECT_TRUE (instance.isReady());
        AudioSide audio (instance, preparedBlockSize);
        EXPECT_TRUE (audio.isReady());
        if (!audio.isReady())
            return played;

        std::atomic<int> blocksPlayed { 0 }, valuesSent { 0 };
        std::thread audioThread ([&]
            {
            for (int block = 0; block < numBlocks; ++block)
            {
                while (controllerValues && valuesSent.load() < block)
                    std::this_thread::yield();

                BlockChanges ramp (input, 0.2 + 0.3 * block / numBlocks), none;
                audio.process (true, block % 4 == 0 ? &ramp : &none, played.output.data() + block * 2 * blockSize);
                blocksPlayed = block + 1;
            } });

        if (controllerValues)
        {
            for (int block = 0; block + 1 < numBlocks; ++block)
            {
                while (blocksPlayed.load() <= block)
                    std::this_thread::yield();

                setOnController (instance, input, 0.9 + 0.001 * block);
                valuesSent = block + 1;
            }
        }
        audioThread.join();

        // The transport stops and no block follows. A value set now on another parameter waits
        // as the ones before it did, and its check comes after theirs: once it has arrived, any
        // value held back during playback has had its chance to arrive late.
        setOnController (instance, sensitivity, 0.9);
        EXPECT_TRUE (arrivesInState (instance, sensitivity, 0.9));

        played.inputInState = valueInState (instance, probe, input);
        played.inputOfProcessor = valueOfProcessorParameter (instance, input);
        return played;
    };

    const auto automationOnly = play (false);
    const auto withControllerValues = play (true);

    EXPECT_TRUE (automationOnly.output == withControllerValues.output)
        << "a value set on the controller reached the processor between two blocks";
    EXPECT_NEAR (automationOnly.inputInState, 0.2 + 0.3 * 44 / numBlocks, 0.01);
    EXPECT_DOUBLE_EQ (withControllerValues.inputInState, automationOnly.inputInState);
    EXPECT_DOUBLE_EQ (withControllerValues.inputOfProcessor, automationOnly.inputInState);
}

// A host may tear an instance down while a value set on its controller is still held back: the
// check that comes for it later must find nothing to reach, whether the controller was
// terminated first or only released. (The sanitizer run of tools/test.sh sees a check that
// reaches a freed controller.)
TEST_F (ControllerValue, AValueHeldBackWhenTheHostTearsTheInstanceDownReachesNothing)
{
    // Plays 10 blocks, then sets Input on the controller: a value held back for a while.
    const auto holdAValue = [&] (ConnectedInstance& instance, AudioSide& audio)
    {
        audio.playOnAudioThread (10, true);
        setOnController (instance, input, 0.7);
    };

    for (const bool terminateFirst : { true, false })
    {
        ConnectedInstance instance (module, &application);
        ASSERT_TRUE (instance.isReady());
        AudioSide audio (instance, blockSize);
        ASSERT_TRUE (audio.isReady());
        holdAValue (instance, audio);

        if (terminateFirst)
            instance.terminateController();
        instance.releaseController();
    }

    // Held later with the same wait, so checked after the values above: once it has arrived,
    // their checks have come.
    ConnectedInstance last (module, &application);
    ASSERT_TRUE (last.isReady());
    AudioSide audio (last, blockSize);
    ASSERT_TRUE (audio.isReady());
    holdAValue (last, audio);
    EXPECT_TRUE (arrivesInState (last, input, 0.7));
}
