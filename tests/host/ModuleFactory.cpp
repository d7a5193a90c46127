/*
 * Opens the module binary with the system loader and runs its platform entry function, taking the
 * factory from GetPluginFactory only if that entry succeeds; the destructor releases the factory
 * before calling the exit function.
 */
#include "ModuleFactory.h"

#include "HostedPlugin.h"

ModuleFactory::ModuleFactory()
{
    // If the library does not open, every pointer stays null, isLoaded is false and create returns
    // null.
    if (!library.open (moduleBinary().getFullPathName()))
        return;

    using FactoryFn = Steinberg::IPluginFactory* (*) ();
    auto getFactory = reinterpret_cast<FactoryFn> (library.getFunction ("GetPluginFactory"));

#if JUCE_WINDOWS
    // Windows modules export InitDll/ExitDll in place of ModuleEntry/ModuleExit.
    auto entry = reinterpret_cast<bool (*)()> (library.getFunction ("InitDll"));
    exitFn = reinterpret_cast<bool (*)()> (library.getFunction ("ExitDll"));
    // A missing entry function counts as failure, so the factory is never fetched from a module
    // that was not entered.
    const bool entered = entry != nullptr && entry();
#else
    auto entry = reinterpret_cast<bool (*) (void*)> (library.getFunction ("ModuleEntry"));
    exitFn = reinterpret_cast<bool (*)()> (library.getFunction ("ModuleExit"));
    const bool entered = entry != nullptr && entry (library.getNativeHandle());
#endif

    if (entered && getFactory != nullptr)
        factory = getFactory();
}

ModuleFactory::~ModuleFactory()
{
    if (factory != nullptr)
        factory->release();
    if (exitFn != nullptr)
        exitFn();
}
