#include "AppDataFolder.h"

juce::File getUserAppDataFolder()
{
    // Without a home folder the framework would answer "/.config": never build a library there.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    if (home == juce::File() || home.isRoot())
        return {};

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}
