#pragma once

#include <juce_core/juce_core.h>

/** The dialog title and message that report a preset that was not loaded. */
struct PresetLoadFailureText
{
    juce::String title;
    juce::String message;
};

/** The texts for the preset under key: its file (and every fall-back) is missing, or the file
    cannot be read as a preset of this plug-in. */
PresetLoadFailureText presetLoadFailureText (const juce::String& key, bool fileMissing);
