#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>

/** Loads the module with the system's loader and asks its own VST3 factory, as a host does. */
struct ModuleFactory
{
    ModuleFactory();
    ~ModuleFactory();

    bool isLoaded() const { return library.getNativeHandle() != nullptr; }

    /** A new instance of the class `cid` through the interface `iid`, or null. */
    template <typename Interface>
    Interface* create (const Steinberg::TUID cid) const
    {
        void* object = nullptr;
        if (factory == nullptr
            || factory->createInstance (cid, Interface::iid, &object) != Steinberg::kResultOk)
            return nullptr;
        return static_cast<Interface*> (object);
    }

    juce::DynamicLibrary library;
    bool (*exitFn)() = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
};
