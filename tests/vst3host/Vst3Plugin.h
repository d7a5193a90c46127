#pragma once

#include <cstdint>
#include <memory>
#include <string>

/** A stereo VST3 effect driven the way a host drives it, straight through the VST3 interfaces:
    module entry, factory, component, bus setup, setupProcessing, setActive, setProcessing, and
    process() with host-owned input and output buffers, a process context and parameter-change
    lists. Nothing of a host framework sits between the caller and the plug-in. */
class Vst3Plugin
{
public:
    /** Loads the module (the shared object inside a .vst3 bundle) and starts processing. */
    Vst3Plugin (const std::string& modulePath, double sampleRate, int maxBlockSize);
    ~Vst3Plugin();

    Vst3Plugin (const Vst3Plugin&) = delete;
    Vst3Plugin& operator= (const Vst3Plugin&) = delete;

    /** Empty when the plug-in is ready to process; otherwise what went wrong. */
    const std::string& error() const noexcept { return failure; }

    /** Queues a normalised value for the next process() call, as host automation arrives. */
    void setParameter (uint32_t id, double normalised) noexcept;

    /** One process() call; the outputs may not be the inputs. */
    void process (const float* inLeft, const float* inRight, float* outLeft, float* outRight, int numSamples) noexcept;

    /** The VST3 id a JUCE plug-in gives the parameter with this ID string. */
    static uint32_t juceParameterId (const char* parameterId) noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::string failure;
};
