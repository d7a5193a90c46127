/*
 * Maps a preset save result code to a dialog title and message, with one case for each listed
 * PresetSaveResult failure. The invalid-name message is also returned alone by
 * invalidPresetNameMessage.
 */
#include "editor/PresetSaveFailureText.h"

#include "engine/state/PresetSaveResult.h"

const juce::String& invalidPresetNameMessage()
{
    // A function-local static: the string is built once, on the first call, and every call returns
    // a reference to that same string.
    static const juce::String message ("That preset name is not valid on macOS/Windows. Remove reserved characters or "
                                       "trailing dots/spaces.");
    return message;
}

PresetSaveFailureText presetSaveFailureText (int code)
{
    switch (code)
    {
        case PresetSaveResult::invalidName:
            return { "Invalid Name", invalidPresetNameMessage() };
        case PresetSaveResult::folderError:
            return { "Preset Folder Error", "The preset folder could not be created." };
        case PresetSaveResult::noWriteAccess:
            return { "No Write Access", "This preset location is not writable. Check folder permissions." };
        case PresetSaveResult::tempFileError:
            return { "Temporary File Error", "A temporary preset file could not be created." };
        case PresetSaveResult::writeError:
            return { "Write Error", "The preset data could not be written to disk." };
        case PresetSaveResult::commitError:
            return { "Commit Error", "The preset file could not replace the target file." };
        case PresetSaveResult::serialiseError:
            return { "Save Failed", "The preset could not be saved." };
        // Any code without its own case, whatever its value, gives "Save Failed" with an empty
        // message.
        default:
            return { "Save Failed", {} };
    }
}
