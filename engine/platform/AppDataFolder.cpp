#include "AppDataFolder.h"

#if JUCE_WINDOWS
#include <shlobj.h>
#include <windows.h>
#endif

juce::File getUserAppDataFolder()
{
#if JUCE_WINDOWS
    WCHAR path[MAX_PATH + 1] = {};

    // No owner window, and no creation: a folder that does not exist is a failure.
    if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_APPDATA, FALSE) && path[0] != 0)
        return juce::File (juce::String (path));

    return {};
#else
    // Without a home folder the framework would answer "/.config": never build a library there.
    // A home that does not exist is no home either; only ".config" may be missing (a fresh account).
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    if (home == juce::File() || home.isRoot() || !home.isDirectory())
        return {};

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#endif
}
