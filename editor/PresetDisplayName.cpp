/*
 * Builds the preset display's text from a preset key, and splits "folder/name" keys so that only
 * the name shows.
 */
#include "editor/PresetDisplayName.h"

bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& name)
{
    const int firstSlash = key.indexOfChar ('/');

    // A slash at the very start or the very end rejects the key, so "/Kick" and "Kick/" do not
    // split.
    if (firstSlash <= 0 || firstSlash >= key.length() - 1)
        return false;

    folder = key.substring (0, firstSlash);
    // The name starts after the last slash: "User/Drums/Kick" gives folder "User" and name "Kick".
    name = key.substring (key.lastIndexOfChar ('/') + 1);
    return folder.isNotEmpty() && name.isNotEmpty();
}

juce::String presetDisplayName (const juce::String& key, bool dirty)
{
    auto k = key.trim();

    if (k.isEmpty())
        k = "Factory/Default";

    juce::String folder, name;
    auto shown = splitPresetKey (k, folder, name) ? name : k;

    if (dirty)
        shown << " *";

    return " " + shown + " ";
}
