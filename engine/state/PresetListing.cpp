#include "PresetListing.h"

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

    void collect (const juce::File& folder, int depth, std::set<std::filesystem::path>& visited, juce::Array<juce::File>& found)
    {
        if (depth > PresetListing::maxFolderDepth)
            return;

        // The real path, with every link resolved, names each folder once however it is reached.
        std::error_code error;
        const auto realPath = std::filesystem::canonical (toNativePath (folder), error);

        if (error || !visited.insert (realPath).second)
            return;

        const auto whatToFind = juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", whatToFind))
        {
            const auto& file = entry.getFile();

            if (entry.isDirectory())
                collect (file, depth + 1, visited, found);
            else if (file.getFileName().endsWithIgnoreCase (".zel"))
                found.add (file);
        }
    }
} // namespace

namespace PresetListing
{
    juce::Array<juce::File> findPresetFiles (const juce::File& root)
    {
        juce::Array<juce::File> found;

        if (root != juce::File() && root.isDirectory())
        {
            std::set<std::filesystem::path> visited;
            collect (root, 0, visited, found);
        }

        return found;
    }
} // namespace PresetListing
