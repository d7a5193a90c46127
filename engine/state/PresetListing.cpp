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

    struct Entry
    {
        juce::File file;
        juce::String name;
        bool isHidden = false;
    };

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

#if JUCE_WINDOWS
        // Hidden is a file attribute here, which the framework's iterator reads.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            const auto& file = entry.getFile();

            if (!entry.isDirectory())
                visit (Entry { file, file.getFileName(), entry.isHidden() });
            else if (!entry.isHidden())
                walk (file, depth + 1, visited, visit);
        }
#else
        // Hidden means a name that starts with a dot. The entries' types come with the folder
        // listing, so a library of thousands of files costs no system call per file (the
        // framework's iterator asks for each file's details and access rights).
        for (std::filesystem::directory_iterator entry (toNativePath (folder), error), end; !error && entry != end;
             entry.increment (error))
        {
            const auto name = juce::String::fromUTF8 (entry->path().filename().c_str());
            const auto isHidden = name.startsWithChar ('.');

            // The whole path, not getChildFile: a name such as "~x.zel" must stay in this folder.
            const juce::File file (juce::String::fromUTF8 (entry->path().c_str()));
            std::error_code typeError;

            if (!entry->is_directory (typeError))
                visit (Entry { file, name, isHidden });
            else if (!isHidden)
                walk (file, depth + 1, visited, visit);
        }
#endif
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

        walkLibrary (root, [&found] (const Entry& entry)
            {
                // A temporary file is not hidden on every system.
                if (!entry.isHidden && entry.name.endsWithIgnoreCase (".zel") && !PresetFileWriter::isTemporaryFileName (entry.name))
                    found.add (entry.file); });

        return found;
    }

    int removeStaleTemporaryFiles (const juce::File& root, juce::Time olderThan)
    {
        int removed = 0;

        walkLibrary (root, [&removed, olderThan] (const Entry& entry)
            {
                if (PresetFileWriter::isTemporaryFileName (entry.name)
                    && entry.file.getLastModificationTime() < olderThan && entry.file.deleteFile())
                    ++removed; });

        return removed;
    }
} // namespace PresetListing
