/*
 * Implements a host-side VST3 component handler that counts each edit and restart call into a
 * HandlerRecord. The test holds the same record, so the counts survive the handler. The handler
 * starts with one reference, deletes itself when release brings the count to zero, and marks the
 * record destroyed on the way out. restartComponent also runs the test's restart action.
 */
#include "RecordingHandler.h"

RecordingHandler::RecordingHandler (std::shared_ptr<HandlerRecord> handlerRecord, const HostCalls& hostCalls,
    std::function<void (Steinberg::int32)> restartAction)
    : record (std::move (handlerRecord))
    , calls (hostCalls)
    , onRestart (std::move (restartAction))
{
}

RecordingHandler::~RecordingHandler()
{
    record->handlerDestroyed = true;
}

void RecordingHandler::noteCall (HandlerRecord& seen) const
{
    // The thread check is left to HostCalls. The removed flag is set outside this class.
    if (!calls.isHostThread (std::this_thread::get_id()))
        ++seen.callsFromForeignThreads;
    if (seen.removed)
        ++seen.callsAfterRemoval;
}

Steinberg::tresult PLUGIN_API RecordingHandler::beginEdit (Steinberg::Vst::ParamID)
{
    noteCall (*record);
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API RecordingHandler::performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue)
{
    noteCall (*record);
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API RecordingHandler::endEdit (Steinberg::Vst::ParamID)
{
    noteCall (*record);
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API RecordingHandler::restartComponent (Steinberg::int32 flags)
{
    // A local owner: the record must stay readable even if the plug-in lets this handler go while
    // the call is still running.
    const auto seen = record;
    noteCall (*seen);

    // Only value-change restarts are counted; other flag bits only reach onRestart.
    if ((flags & Steinberg::Vst::kParamValuesChanged) != 0)
    {
        if (calls.isInsideCall())
            ++seen->valueRestartsInsideHostCall;
        ++seen->valueRestarts;
    }

    if (onRestart)
        onRestart (flags);

    // Checked after onRestart, so a restart during which the handler was destroyed is counted.
    if (seen->handlerDestroyed)
        ++seen->callsOutlivingHandler;

    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API RecordingHandler::queryInterface (const Steinberg::TUID iid, void** object)
{
    if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IComponentHandler::iid)
        || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
    {
        // The interface is handed out with its own reference, which the caller must release.
        addRef();
        *object = this;
        return Steinberg::kResultOk;
    }

    *object = nullptr;
    return Steinberg::kNoInterface;
}

Steinberg::uint32 PLUGIN_API RecordingHandler::addRef()
{
    return ++references;
}

Steinberg::uint32 PLUGIN_API RecordingHandler::release()
{
    // The decremented value is kept in a local, because after delete this no member may be read.
    const auto remaining = --references;
    if (remaining == 0)
        delete this;
    return remaining;
}
