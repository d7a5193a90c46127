#pragma once

#include "HostCalls.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <atomic>
#include <functional>
#include <memory>

/** What one component handler was told. It outlives the handler, so that a test can still look
    after the plug-in has released it. */
struct HandlerRecord
{
    std::atomic<int> valueRestarts { 0 };
    std::atomic<int> valueRestartsInsideHostCall { 0 };

    /** Calls made from a thread the host never called the plug-in from. */
    std::atomic<int> callsFromForeignThreads { 0 };

    /** Calls that came after the host had removed the handler or let the instance go. */
    std::atomic<int> callsAfterRemoval { 0 };

    /** Calls still running when the handler was destroyed. */
    std::atomic<int> callsOutlivingHandler { 0 };

    std::atomic<bool> removed { false };
    std::atomic<bool> handlerDestroyed { false };
};

/** A host's IComponentHandler, reference-counted as the VST3 rules have it, that notes every call
    in its record: from which thread, and whether inside one of the host's calls. `onRestart` runs
    inside restartComponent, to stand in for what a real host does there (take a lock, read the
    new values, take its time). */
class RecordingHandler final : public Steinberg::Vst::IComponentHandler
{
public:
    RecordingHandler (std::shared_ptr<HandlerRecord> record, const HostCalls& hostCalls,
        std::function<void (Steinberg::int32 flags)> onRestart = {});
    ~RecordingHandler();

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    void noteCall (HandlerRecord& seen) const;

    std::shared_ptr<HandlerRecord> record;
    const HostCalls& calls;
    std::function<void (Steinberg::int32)> onRestart;
    std::atomic<Steinberg::uint32> references { 1 };
};
