/*
 * Builds the title and message for a preset that did not load, choosing the text by whether its
 * file is missing; the missing-file message is shared with presetNotFoundMessage.
 */
#include "editor/PresetLoadFailureText.h"

juce::String presetNotFoundMessage (const juce::String& key)
{
    return "\"" + key + "\" could not be found in the preset folder.";
}

PresetLoadFailureText presetLoadFailureText (const juce::String& key, bool fileMissing)
{
    if (fileMissing)
        return { "Load Failed", presetNotFoundMessage (key) };

    return { "Load Failed", "\"" + key + "\" could not be loaded. The file cannot be read or is not a preset of this plug-in." };
}
