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

#if JUCE_WINDOWS
        // Hidden is a file attribute here, which the framework's iterator reads.
        const auto whatToFind = juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles;

        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", whatToFind))
        {
            const auto& file = entry.getFile();

            if (entry.isDirectory())
                collect (file, depth + 1, visited, found);
            else if (file.getFileName().endsWithIgnoreCase (".zel"))
                found.add (file);
        }
#else
        // Hidden means a name that starts with a dot. The entries' types come with the folder
        // listing, so a library of thousands of files costs no system call per file (the
        // framework's iterator asks for each file's details and access rights).
        for (std::filesystem::directory_iterator entry (toNativePath (folder), error), end; !error && entry != end;
             entry.increment (error))
        {
            const auto name = juce::String::fromUTF8 (entry->path().filename().c_str());

            if (name.startsWithChar ('.'))
                continue;

            // The whole path, not getChildFile: a name such as "~x.zel" must stay in this folder.
            const juce::File file (juce::String::fromUTF8 (entry->path().c_str()));
            std::error_code typeError;

            if (entry->is_directory (typeError))
                collect (file, depth + 1, visited, found);
            else if (name.endsWithIgnoreCase (".zel"))
                found.add (file);
        }
#endif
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
