/*
 * Loads a VST3 module with dlopen, creates its first audio-effect class and drives it as a stereo,
 * 32-bit, realtime processor. Impl holds the module handle, the COM objects, the fixed
 * parameter-change lists and the bus buffers. load runs the setup steps in order and returns an
 * empty string on success, or a message naming the first step that failed; the constructor stores
 * it in failure. setParameter queues values at offset 0, process hands those and the caller's
 * channel pointers to the plug-in and then clears them, so a value reaches only the next block.
 * The destructor undoes activation in reverse order.
 */
#include "Vst3Plugin.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <dlfcn.h>

#include <array>
#include <cstring>

using namespace Steinberg;

namespace
{
    // Interface ids are compared byte for byte over the whole TUID.
    bool sameIid (const TUID a, const TUID b) noexcept { return std::memcmp (a, b, sizeof (TUID)) == 0; }

    // Host-owned COM objects live as long as the host: reference counting is not needed.
    template <typename Interface>
    class HostObject : public Interface
    {
    public:
        // Answers only for FUnknown and the object's own interface, returning this without
        // counting a reference.
        tresult PLUGIN_API queryInterface (const TUID queried, void** object) override
        {
            if (sameIid (queried, FUnknown_iid) || sameIid (queried, ownIid()))
            {
                *object = this;
                return kResultOk;
            }

            *object = nullptr;
            return kNoInterface;
        }

        uint32 PLUGIN_API addRef() override { return 1; }
        uint32 PLUGIN_API release() override { return 1; }

    private:
        // Declared here and defined only for the two interfaces below; using HostObject with any
        // other interface fails to link.
        static const char* ownIid();
    };

    template <>
    const char* HostObject<Vst::IParamValueQueue>::ownIid()
    {
        return Vst::IParamValueQueue_iid;
    }

    template <>
    const char* HostObject<Vst::IParameterChanges>::ownIid()
    {
        return Vst::IParameterChanges_iid;
    }

    // Holds up to 16 points per parameter; addPoint refuses a 17th with kResultFalse, and getPoint
    // rejects indexes outside the filled range.
    class ValueQueue final : public HostObject<Vst::IParamValueQueue>
    {
    public:
        Vst::ParamID id = 0;
        int32 count = 0;
        std::array<std::pair<int32, Vst::ParamValue>, 16> points {};

        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return count; }

        tresult PLUGIN_API getPoint (int32 index, int32& offset, Vst::ParamValue& value) override
        {
            if (index < 0 || index >= count)
                return kResultFalse;

            offset = points[(size_t) index].first;
            value = points[(size_t) index].second;
            return kResultTrue;
        }

        tresult PLUGIN_API addPoint (int32 offset, Vst::ParamValue value, int32& index) override
        {
            if (count >= (int32) points.size())
                return kResultFalse;

            index = count;
            points[(size_t) count++] = { offset, value };
            return kResultTrue;
        }
    };

    // Holds up to 64 parameter queues. addParameterData returns the existing queue for a repeated
    // id, so two values for one id in a block become two points. A 65th distinct id gets null.
    class ParameterChanges final : public HostObject<Vst::IParameterChanges>
    {
    public:
        // Only the queue count is reset; each queue's point count is zeroed when addParameterData
        // hands that queue out again.
        void clear() noexcept { count = 0; }

        int32 PLUGIN_API getParameterCount() override { return count; }

        Vst::IParamValueQueue* PLUGIN_API getParameterData (int32 index) override
        {
            return index >= 0 && index < count ? &queues[(size_t) index] : nullptr;
        }

        Vst::IParamValueQueue* PLUGIN_API addParameterData (const Vst::ParamID& id, int32& index) override
        {
            for (int32 i = 0; i < count; ++i)
                if (queues[(size_t) i].id == id)
                    return &queues[(size_t) (index = i)];

            if (count >= (int32) queues.size())
                return nullptr;

            index = count;
            auto& queue = queues[(size_t) count++];
            queue.id = id;
            queue.count = 0;
            return &queue;
        }

    private:
        std::array<ValueQueue, 64> queues {};
        int32 count = 0;
    };

    // Deleter for ComPtr: resetting or destroying the pointer calls release instead of delete.
    template <typename Interface>
    struct Releaser
    {
        void operator() (Interface* object) const noexcept
        {
            if (object != nullptr)
                object->release();
        }
    };

    template <typename Interface>
    using ComPtr = std::unique_ptr<Interface, Releaser<Interface>>;
} // namespace

struct Vst3Plugin::Impl
{
    // The handle is never closed; the destructor only calls ModuleExit.
    void* module = nullptr;
    ComPtr<IPluginFactory> factory;
    ComPtr<Vst::IComponent> component;
    ComPtr<Vst::IAudioProcessor> processor;
    bool active = false, processing = false;

    // outputChanges gives the plug-in somewhere to write each block; its contents are cleared
    // unread.
    ParameterChanges inputChanges, outputChanges;
    Vst::ProcessContext context {};
    Vst::AudioBusBuffers inputBus {}, outputBus {};
    // The buses point at these arrays; process overwrites the entries on every call.
    float* inputChannels[2] {};
    float* outputChannels[2] {};

    std::string load (const std::string& modulePath, double sampleRate, int maxBlockSize)
    {
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here. RTLD_LOCAL
        // keeps the module's symbols out of the global namespace.
        module = dlopen (modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return std::string ("dlopen failed: ") + dlerror();

        using EntryFunction = bool (*) (void*);
        using FactoryFunction = IPluginFactory* (*) ();
        const auto entry = reinterpret_cast<EntryFunction> (dlsym (module, "ModuleEntry"));
        const auto getFactory = reinterpret_cast<FactoryFunction> (dlsym (module, "GetPluginFactory"));

        if (entry == nullptr || getFactory == nullptr || !entry (module))
            return "the module has no working ModuleEntry / GetPluginFactory";

        // The factory pointer is adopted as returned and released on reset.
        factory.reset (getFactory());
        if (factory == nullptr)
            return "no plug-in factory";

        // The loop stops at the first class whose category is the audio-effect category and whose
        // instance is created.
        for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
        {
            PClassInfo info {};
            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            {
                void* object = nullptr;
                if (factory->createInstance (info.cid, Vst::IComponent_iid, &object) == kResultOk)
                    component.reset (static_cast<Vst::IComponent*> (object));
            }
        }

        // The component is initialised with no host context.
        if (component == nullptr || component->initialize (nullptr) != kResultOk)
            return "no audio component";

        void* object = nullptr;
        // The processor comes from queryInterface and holds its own reference, released separately
        // from the component.
        if (component->queryInterface (Vst::IAudioProcessor_iid, &object) != kResultOk)
            return "the component is no audio processor";
        processor.reset (static_cast<Vst::IAudioProcessor*> (object));

        Vst::SpeakerArrangement stereoIn = Vst::SpeakerArr::kStereo, stereoOut = Vst::SpeakerArr::kStereo;
        // Exactly one stereo input bus and one stereo output bus are requested, and only
        // kResultTrue counts as accepted.
        if (processor->setBusArrangements (&stereoIn, 1, &stereoOut, 1) != kResultTrue)
            return "stereo buses refused";

        component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);

        Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, maxBlockSize, sampleRate };
        if (processor->setupProcessing (setup) != kResultOk)
            return "setupProcessing failed";

        // active and processing are set only after their steps run, so the destructor undoes just
        // what was done.
        if (component->setActive (true) != kResultOk)
            return "setActive failed";
        active = true;

        processor->setProcessing (true);
        processing = true;

        // The transport reports playing at 120 bpm in 4/4 from sample 0; process advances the
        // position.
        context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid;
        context.sampleRate = sampleRate;
        context.tempo = 120.0;
        context.timeSigNumerator = 4;
        context.timeSigDenominator = 4;

        inputBus.numChannels = outputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputChannels;
        outputBus.channelBuffers32 = outputChannels;
        return {};
    }

    // Teardown runs in reverse order: stop processing, deactivate, release the processor,
    // terminate and release the component, release the factory, then call ModuleExit.
    ~Impl()
    {
        if (processing)
            processor->setProcessing (false);
        if (active)
            component->setActive (false);
        processor.reset();
        if (component != nullptr)
            component->terminate();
        component.reset();
        factory.reset();

        if (module != nullptr)
            if (const auto exit = reinterpret_cast<bool (*)()> (dlsym (module, "ModuleExit")))
                exit();
        // The module stays mapped: JUCE's message thread may still be winding down inside it.
    }
};

Vst3Plugin::Vst3Plugin (const std::string& modulePath, double sampleRate, int maxBlockSize)
    : impl (std::make_unique<Impl>())
{
    // failure is empty on success; otherwise it holds the first failing step's message.
    failure = impl->load (modulePath, sampleRate, maxBlockSize);
}

Vst3Plugin::~Vst3Plugin() = default;

void Vst3Plugin::setParameter (uint32_t id, double normalised) noexcept
{
    int32 index = 0;
    // The value applies from sample 0 of the next block. It is dropped silently when 64 other ids
    // or 16 points for this id are already queued.
    if (auto* queue = impl->inputChanges.addParameterData (id, index))
        queue->addPoint (0, normalised, index);
}

void Vst3Plugin::process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept
{
    auto& d = *impl;
    // The bus structure takes non-const pointers, hence the casts on the input channels.
    d.inputChannels[0] = const_cast<float*> (inLeft);
    d.inputChannels[1] = const_cast<float*> (inRight);
    d.outputChannels[0] = outLeft;
    d.outputChannels[1] = outRight;

    Vst::ProcessData data;
    data.processMode = Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = numSamples;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &d.inputBus;
    data.outputs = &d.outputBus;
    data.inputParameterChanges = &d.inputChanges;
    data.outputParameterChanges = &d.outputChanges;
    data.processContext = &d.context;

    d.processor->process (data);

    // Clearing after the call means each queued value is delivered to one block only.
    d.inputChanges.clear();
    d.outputChanges.clear();
    // Advances the transport by the block length; after two 512-sample blocks the third starts at
    // 1024.
    d.context.projectTimeSamples += numSamples;
}

uint32_t Vst3Plugin::juceParameterId (const char* parameterId) noexcept
{
    // JUCE's String::hashCode of the ID, with the top bit cleared for hosts that read ids as signed.
    uint32_t hash = 0;
    // Each byte updates the hash as 31 * hash + byte. For example "a" gives 97, and "ab" gives 31
    // * 97 + 98 = 3105.
    for (auto* c = parameterId; *c != 0; ++c)
        hash = 31u * hash + (uint32_t) (unsigned char) *c;

    // Clearing bit 31 keeps the id within the non-negative range of a signed 32-bit integer.
    return hash & 0x7fffffffu;
}
