#pragma once

#include <pluginterfaces/vst/ivsthostapplication.h>

#include <string>

/** The host context a test host hands to the plug-in's initialize(): it gives the name a real host
    gives of itself, and creates nothing. */
class HostApplication final : public Steinberg::Vst::IHostApplication
{
public:
    explicit HostApplication (std::string hostName)
        : name (std::move (hostName))
    {
    }

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 result) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID, Steinberg::TUID, void** object) override;
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;

    // Lives in the test and outlives every instance that holds it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::string name;
};
