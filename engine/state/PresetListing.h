#pragma once

#include <juce_core/juce_core.h>

/** Finds the preset files below a folder. */
namespace PresetListing
{
    /** Deepest folder level below the root that is searched. */
    inline constexpr int maxFolderDepth = 8;

    /** Every file whose name ends in ".zel" in any letter case, searched recursively. Hidden files
        and folders and the temporary files of saves are skipped, and a folder reached twice, for
        example through a symbolic link that points back up the tree, is searched only once. */
    juce::Array<juce::File> findPresetFiles (const juce::File& root);

    /** Deletes the temporary files that interrupted saves left in the searched folders: only
        names that PresetFileWriter gives its temporary files, and only those last modified before
        the given time (a save still in progress keeps its file). Returns how many were deleted. */
    int removeStaleTemporaryFiles (const juce::File& root, juce::Time olderThan);
} // namespace PresetListing
