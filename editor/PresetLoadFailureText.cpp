#include "editor/PresetLoadFailureText.h"

PresetLoadFailureText presetLoadFailureText (const juce::String& key, bool fileMissing)
{
    const auto quoted = "\"" + key + "\"";

    if (fileMissing)
        return { "Load Failed", quoted + " could not be found, and no default preset could be loaded instead." };

    return { "Load Failed", quoted + " could not be loaded. The file cannot be read or is not a preset of this plug-in." };
}
