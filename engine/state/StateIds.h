#pragma once

#include "PresetListing.h"

#include <juce_core/juce_core.h>

/** Names stored in host projects, slot blobs and the state clipboard: never rename one. */
namespace StateIds
{
    inline constexpr const char* hostStateTag = "TRIMBELStateV1";
    inline constexpr const char* paramTag = "PARAM";
    inline constexpr const char* paramId = "id";
    inline constexpr const char* paramValue = "value";

    /** Marks a parameter tree whose filters use 0 Hz and 20001 Hz as their OFF values. */
    inline constexpr const char* filterOffSentinelsVersion = "filterOffSentinelsVersion";

    // Properties that belong to the whole instance, never to one slot.
    inline constexpr const char* isStateA = "isStateA";
    inline constexpr const char* presetName = "presetName";

    /** The preset key a slot falls back to when it has none. */
    inline constexpr const char* defaultPresetKey = "Factory/Default";

    /** The longest file or folder name the library lists: 255 bytes on Linux, 255 UTF-16 units
        on Windows, so at most 255 UTF-16 units either way. */
    inline constexpr int longestNameUnits = 255;

    /** No key the library lists is longer, in UTF-16 units: a name at every folder level it
        searches and the file's own, each at its longest, with their separators. */
    inline constexpr int longestKeyUnits = (PresetListing::maxFolderDepth + 1) * (longestNameUnits + 1);

    /** True when a key is no longer than any the library can list; counting stops there, so a
        key of megabytes costs no more than one at the limit. */
    inline bool isListableKeyLength (const juce::String& key)
    {
        int units = 0;

        for (auto p = key.getCharPointer(); !p.isEmpty(); ++p)
            if ((units += *p > 0xffff ? 2 : 1) > longestKeyUnits)
                return false;

        return true;
    }

    /** A slot's preset key from any text: trimmed, and the default key when nothing is left or
        when the text is longer than any key the library lists. Every way into a slot's name goes
        through here, so the writers of chunks and presets never meet a key they cannot escape
        within the readers' limits. */
    inline juce::String presetKeyOrDefault (const juce::String& name)
    {
        const auto trimmed = name.trim();
        return trimmed.isEmpty() || !isListableKeyLength (trimmed) ? juce::String (defaultPresetKey) : trimmed;
    }
} // namespace StateIds
