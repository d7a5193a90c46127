#pragma once

#include <juce_core/juce_core.h>

/** The outcome of a preset save: a code the editor maps to a dialog, and a message that is empty
    on success. */
struct PresetSaveResult
{
    enum Code
    {
        ok = 0,
        invalidName = 1,
        folderError = 2,
        noWriteAccess = 3,
        tempFileError = 4,
        writeError = 5,
        commitError = 6,
        serialiseError = 7
    };

    int code = ok;
    juce::String message;

    bool wasOk() const noexcept { return code == ok; }

    static PresetSaveResult success() { return {}; }
    static PresetSaveResult failure (Code failureCode, const juce::String& text) { return { failureCode, text }; }
};
