#include "PresetListing.h"

#include "PresetFileWriter.h"

#include <filesystem>
#include <set>

namespace
{
    std::filesystem::path toNativePath (const juce::File& file)
    {
#if JUCE_WINDOWS
        return std::filesystem::path (file.getFullPathName().toWideCharPointer());
#else
        return std::filesystem::path (file.getFullPathName().toRawUTF8());
#endif
    }

    // Calls visit for every file (hidden ones included) in the folder and in its subfolders that
    // are not hidden, down to the deepest level searched.
    template <typename Visit>
    void walk (const juce::File& folder, int depth, std::set<std::filesystem::path>& visited, Visit&& visit)
    {
        if (depth > PresetListing::maxFolderDepth)
            return;

        // The real path, with every link resolved, names each folder once however it is reached.
        std::error_code error;
        const auto realPath = std::filesystem::canonical (toNativePath (folder), error);

        if (error || !visited.insert (realPath).second)
            return;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            if (!entry.isDirectory())
                visit (entry);
            else if (!entry.isHidden())
                walk (entry.getFile(), depth + 1, visited, visit);
        }
    }

    template <typename Visit>
    void walkLibrary (const juce::File& root, Visit&& visit)
    {
        if (root != juce::File() && root.isDirectory())
        {
            std::set<std::filesystem::path> visited;
            walk (root, 0, visited, visit);
        }
    }
} // namespace

namespace PresetListing
{
    juce::Array<juce::File> findPresetFiles (const juce::File& root)
    {
        juce::Array<juce::File> found;

        walkLibrary (root, [&found] (const juce::DirectoryEntry& entry)
            {
                const auto& file = entry.getFile();
                const auto name = file.getFileName();

                // A temporary file is not hidden on every system.
                if (!entry.isHidden() && name.endsWithIgnoreCase (".zel") && !PresetFileWriter::isTemporaryFileName (name))
                    found.add (file); });

        return found;
    }

    int removeStaleTemporaryFiles (const juce::File& root, juce::Time olderThan)
    {
        int removed = 0;

        walkLibrary (root, [&removed, olderThan] (const juce::DirectoryEntry& entry)
            {
                if (PresetFileWriter::isTemporaryFileName (entry.getFile().getFileName())
                    && entry.getModificationTime() < olderThan && entry.getFile().deleteFile())
                    ++removed; });

        return removed;
    }
} // namespace PresetListing
