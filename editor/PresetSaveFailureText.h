#pragma once

#include <juce_core/juce_core.h>

/** The dialog title and message that report a failed preset save by its result code. */
struct PresetSaveFailureText
{
    juce::String title;
    juce::String message;
};

/** The texts for a non-zero save result code; unknown codes read "Save Failed" without a message. */
PresetSaveFailureText presetSaveFailureText (int code);

/** The message shown when a typed preset name cannot be used. */
const juce::String& invalidPresetNameMessage();
