#pragma once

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

    /** A slot's preset key from any text: trimmed, and the default key when nothing is left. */
    inline juce::String presetKeyOrDefault (const juce::String& name)
    {
        const auto trimmed = name.trim();
        return trimmed.isEmpty() ? juce::String (defaultPresetKey) : trimmed;
    }
} // namespace StateIds
