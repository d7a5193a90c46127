#include "PresetFileWriter.h"

#include <regex>

namespace
{
    constexpr size_t streamBufferBytes = 32768;

    PresetSaveResult::Code writeAndFlush (const juce::File& temporary, const juce::MemoryBlock& bytes)
    {
        juce::FileOutputStream stream (temporary, streamBufferBytes);

        if (stream.failedToOpen())
            return PresetSaveResult::tempFileError;

        // flush() also asks the system to put the bytes on disk before the rename makes them live.
        const bool written = stream.write (bytes.getData(), bytes.getSize());
        stream.flush();

        return written && stream.getStatus().wasOk() ? PresetSaveResult::ok : PresetSaveResult::writeError;
    }
} // namespace

PresetFileWriter::Operations PresetFileWriter::standardOperations()
{
    Operations standard;
    standard.hasWriteAccess = [] (const juce::File& file)
    { return file.hasWriteAccess(); };
    standard.writeTemporary = writeAndFlush;
    standard.replaceTarget = [] (const juce::TemporaryFile& temporary)
    { return temporary.overwriteTargetFileWithTemporary(); };
    return standard;
}

bool PresetFileWriter::isTemporaryFileName (const juce::String& fileName)
{
    // "." + the target's name without extension + "_temp" + a random hexadecimal number (with a
    // number added when that name was taken) + the target's extension.
    static const std::regex randomPart ("[0-9a-f]{1,8}(_?[0-9]+)?");

    if (!fileName.startsWithChar ('.') || !fileName.endsWithIgnoreCase (".zel"))
        return false;

    const auto stem = fileName.dropLastCharacters (4);
    const auto marker = stem.lastIndexOf ("_temp");

    return marker >= 1 && std::regex_match (stem.substring (marker + 5).toStdString(), randomPart);
}

PresetFileWriter::PresetFileWriter()
    : ops (standardOperations())
{
}

PresetFileWriter::PresetFileWriter (Operations operations)
    : ops (std::move (operations))
{
    const auto standard = standardOperations();

    if (!ops.hasWriteAccess)
        ops.hasWriteAccess = standard.hasWriteAccess;

    if (!ops.writeTemporary)
        ops.writeTemporary = standard.writeTemporary;

    if (!ops.replaceTarget)
        ops.replaceTarget = standard.replaceTarget;
}

PresetSaveResult PresetFileWriter::checkTarget (const juce::File& target) const
{
    if (target == juce::File())
        return PresetSaveResult::failure (PresetSaveResult::folderError, "Failed to create preset parent directory.");

    const auto parent = target.getParentDirectory();

    if (!parent.isDirectory() && !parent.createDirectory().wasOk())
        return PresetSaveResult::failure (PresetSaveResult::folderError, "Failed to create preset parent directory.");

    // The save writes a new file into the folder and renames it over the target, so the folder's
    // rights decide, whether or not the target exists yet.
    if (!ops.hasWriteAccess (parent))
        return PresetSaveResult::failure (PresetSaveResult::noWriteAccess, "Write access denied for preset target.");

    return PresetSaveResult::success();
}

PresetSaveResult PresetFileWriter::write (const juce::File& target, const juce::MemoryBlock& bytes) const
{
    // A hidden name, so that a temporary file left behind by a crash is never listed as a preset.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    const auto written = ops.writeTemporary (temporary.getFile(), bytes);

    if (written == PresetSaveResult::tempFileError)
        return PresetSaveResult::failure (PresetSaveResult::tempFileError, "Failed to open temporary preset file.");

    if (written != PresetSaveResult::ok)
        return PresetSaveResult::failure (PresetSaveResult::writeError, "Failed while writing temporary preset file.");

    if (!ops.replaceTarget (temporary))
        return PresetSaveResult::failure (PresetSaveResult::commitError, "Failed to replace preset target with temporary file.");

    return PresetSaveResult::success();
}
