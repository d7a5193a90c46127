#pragma once

#include <juce_core/juce_core.h>

/** Rules for the names users type and for the keys that address preset files. */
namespace PresetNames
{
    /** Longest name in characters, and in UTF-8 bytes, so that the hidden temporary file written
        beside a preset (".<name>_temp<8 hex digits>.zel" plus a possible counter) stays within
        the 255-byte file-name limit of common file systems. */
    inline constexpr int maxNameCharacters = 64;
    inline constexpr int maxNameBytes = 200;

    /** Cleans a typed name into one that is valid as a file name on every platform; an empty
        result means the name is refused, and error then says why. */
    juce::String sanitisePresetName (const juce::String& input, juce::String& error);

    /** True for the device names that Windows reserves: CON, PRN, AUX, NUL, COM1-9 and LPT1-9. */
    bool isReservedWindowsName (const juce::String& upperCaseName);

    /** The name under which a folder whose names ignore letter case holds the file name: the
        name itself when the folder holds it so spelt, else the first of its names equal to it
        ignoring letter case, else the name. */
    juce::String folderSpelling (const juce::String& fileName, const juce::StringArray& namesInFolder);

    /** True when a relative path ("/" separated, no extension) can only address something below
        the folder it is resolved against: no absolute or home-relative start, no empty, "." or ".."
        component (nor one of dots and spaces only, which Windows would shorten to one of those). */
    bool isContainedRelativePath (const juce::String& relativePath);
} // namespace PresetNames
