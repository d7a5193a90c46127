#pragma once

#include <juce_core/juce_core.h>

/** Splits a preset key into its folder (before the first "/") and name (after the last "/");
    false, with the outputs untouched or only the folder set, when either part would be empty. */
bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& name);

/** The preset display's text: the key's name part (the whole key when it does not split), " *"
    appended while dirty, one space on each side; an empty key reads as "Factory/Default". */
juce::String presetDisplayName (const juce::String& key, bool dirty);
