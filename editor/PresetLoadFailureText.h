#pragma once

#include <juce_core/juce_core.h>

/** The dialog title and message that report a preset that was not loaded. */
struct PresetLoadFailureText
{
    juce::String title;
    juce::String message;
};

/** The texts for the preset under key: its file is missing, or it cannot be read as a preset of
    this plug-in. */
PresetLoadFailureText presetLoadFailureText (const juce::String& key, bool fileMissing);

/** Says that the preset under key is not (or no longer) in the library. */
juce::String presetNotFoundMessage (const juce::String& key);
