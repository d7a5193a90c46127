#pragma once

#include <juce_core/juce_core.h>

/** Finds the preset files below a folder. */
namespace PresetListing
{
    /** Deepest folder level below the root that is searched. */
    inline constexpr int maxFolderDepth = 8;

    /** Every file whose name ends in ".zel" in any letter case, searched recursively. Hidden files
        and folders (left-over temporary files among them) are skipped, and a folder reached twice,
        for example through a symbolic link that points back up the tree, is searched only once. */
    juce::Array<juce::File> findPresetFiles (const juce::File& root);
} // namespace PresetListing
