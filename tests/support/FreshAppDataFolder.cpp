#include "FreshAppDataFolder.h"

#include "ScopedEnvironmentVariable.h"
#include "engine/platform/AppDataFolder.h"

FreshAppDataFolder::FreshAppDataFolder (const juce::String& vendorFolderName)
    : vendorName (vendorFolderName)
{
#if JUCE_WINDOWS
    appData = getUserAppDataFolder();

    if (appData == juce::File())
        return;

    const auto vendor = vendorFolder();

    if (vendor.exists())
    {
        movedAside = appData.getNonexistentChildFile (vendorName + "-kept-by-test", {});

        if (!vendor.moveFileTo (movedAside))
        {
            movedAside = juce::File();
            return;
        }
    }

    ready = true;
#else
    // A random name: test processes run in parallel, and a name that is merely free when it is
    // chosen can be taken by another process before this one creates it.
    temporaryHome = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("trimbel-home-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));

    if (!temporaryHome.createDirectory())
        return;

    home = std::make_unique<ScopedEnvironmentVariable> ("HOME", temporaryHome.getFullPathName());
    appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    ready = appData.isAChildOf (temporaryHome);
#endif
}

FreshAppDataFolder::~FreshAppDataFolder()
{
    home.reset();

    if (temporaryHome != juce::File())
    {
        temporaryHome.deleteRecursively();
    }
    else if (ready)
    {
        vendorFolder().deleteRecursively();

        if (movedAside != juce::File())
            movedAside.moveFileTo (vendorFolder());
    }
}
