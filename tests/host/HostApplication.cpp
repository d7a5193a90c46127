/*
 * Answers the plug-in's host-context calls: getName copies the stored name into a VST3 string,
 * createInstance creates nothing, and queryInterface hands out this object for IHostApplication or
 * FUnknown without counting a reference.
 */
#include "HostApplication.h"

Steinberg::tresult PLUGIN_API HostApplication::getName (Steinberg::Vst::String128 result)
{
    size_t i = 0;
    // Stops at 127 so the terminator fits in the 128-slot buffer; the unsigned char cast keeps
    // bytes above 127 from becoming negative values.
    for (; i < name.size() && i < 127; ++i)
        result[i] = (Steinberg::Vst::TChar) (unsigned char) name[i];
    result[i] = 0;
    return Steinberg::kResultOk;
}

Steinberg::tresult PLUGIN_API HostApplication::createInstance (Steinberg::TUID, Steinberg::TUID, void** object)
{
    *object = nullptr;
    return Steinberg::kResultFalse;
}

Steinberg::tresult PLUGIN_API HostApplication::queryInterface (const Steinberg::TUID iid, void** object)
{
    if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Vst::IHostApplication::iid)
        || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
    {
        *object = this;
        return Steinberg::kResultOk;
    }

    *object = nullptr;
    return Steinberg::kNoInterface;
}
