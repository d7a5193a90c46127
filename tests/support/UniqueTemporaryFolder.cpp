/*
 * Creates a fresh folder under the system temporary folder: on Windows by retrying random names,
 * elsewhere with mkdtemp.
 */
#include "UniqueTemporaryFolder.h"

#include <cstdlib>
#include <string>

#if JUCE_WINDOWS
#include <direct.h>
#endif

juce::File createUniqueTemporaryFolder (const juce::String& prefix)
{
    const auto temporary = juce::File::getSpecialLocation (juce::File::tempDirectory);

#if JUCE_WINDOWS
    // _wmkdir fails on a name that exists; a taken random name is simply followed by another.
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const auto folder = temporary.getChildFile (prefix + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));

        if (::_wmkdir (folder.getFullPathName().toWideCharPointer()) == 0)
            return folder;
    }

    // After sixteen taken names in a row it gives up with File().
    return {};
#else
    auto pattern = temporary.getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();
    // mkdtemp fills in the six X characters in place, so pattern then holds the name it made.
    return ::mkdtemp (pattern.data()) != nullptr ? juce::File (juce::String (pattern)) : juce::File();
#endif
}
