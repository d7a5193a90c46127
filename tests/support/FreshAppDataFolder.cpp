#include "FreshAppDataFolder.h"

#include "ScopedEnvironmentVariable.h"
#include "UniqueTemporaryFolder.h"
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
    // Made under a name no other test process can be given at the same moment: two processes that
    // shared a home would delete or rewrite each other's library.
    temporaryHome = createUniqueTemporaryFolder ("trimbel-home");

    if (temporaryHome == juce::File())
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
