#pragma once

#include "PresetSaveResult.h"

#include <functional>

/** Writes preset files so that a failed or interrupted write never leaves a truncated file in
    place of the old one: the bytes go into a hidden temporary file beside the target, are flushed
    to disk, and only then is the temporary file renamed over the target. The file-system steps
    can be replaced, so that tests reach every failure path (tests run with rights that ordinary
    permissions do not stop). */
class PresetFileWriter
{
public:
    struct Operations
    {
        /** Whether the folder may be written. */
        std::function<bool (const juce::File&)> hasWriteAccess;

        /** Writes the bytes into the new temporary file and flushes them: tempFileError when it
            cannot be opened, writeError when writing or flushing fails, ok otherwise. */
        std::function<PresetSaveResult::Code (const juce::File& temporary, const juce::MemoryBlock& bytes)> writeTemporary;

        /** Renames the temporary file over its target. */
        std::function<bool (const juce::TemporaryFile&)> replaceTarget;
    };

    /** The real file-system steps. */
    static Operations standardOperations();

    PresetFileWriter();
    explicit PresetFileWriter (Operations operations);

    /** Creates the target's folder when missing and checks that the folder may be written (the
        save creates its temporary file there): ok, folderError or noWriteAccess. */
    PresetSaveResult checkTarget (const juce::File& target) const;

    /** Replaces the target's contents with the bytes through a temporary file: ok, tempFileError,
        writeError or commitError. A left-over temporary file is removed on every path. */
    PresetSaveResult write (const juce::File& target, const juce::MemoryBlock& bytes) const;

    /** True for the names that write() gives its temporary files (hidden, beside the target). */
    static bool isTemporaryFileName (const juce::String& fileName);

private:
    Operations ops;
};
