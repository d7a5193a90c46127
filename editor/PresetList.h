#pragma once

#include "ui/dialogs/PresetEntry.h"

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

/** One preset of the browser's flat list. */
struct PresetInfo
{
    juce::String key;
    /** The key's name part, or the whole key when it does not split. */
    juce::String name;
    bool isFactory = false;
};

/** The flat list grouped by folder (the key part before the first "/"), for one popup opening. */
struct PresetGroups
{
    /** Folder to its presets; case-sensitive, so "Factory" and "factory" are two folders. */
    std::map<juce::String, std::vector<PresetInfo>> byFolder;
    /** Entries whose key does not split into folder and name. */
    std::vector<PresetInfo> ungrouped;
};

/** The browser's preset list, its groups and the popup's rows: plain values, rebuilt when needed.
    Natural order here means juce::String::compareNatural (letter case ignored, digit runs by value). */
namespace PresetList
{
    /** The key of the preset that always exists in the browser, even without its file. */
    inline const juce::String defaultKey { "Factory/Default" };
    /** The folder row that collects keys without a folder. */
    inline const juce::String ungroupedFolderKey { "User Presets" };

    /** True when the key starts with "Factory/", ignoring case. */
    bool isFactoryPresetKey (const juce::String& key);

    /** The flat list from listed keys: trimmed, empty ones skipped, in natural key order, with
        "Factory/Default" appended last when no key names it. */
    std::vector<PresetInfo> buildPresetList (const juce::StringArray& keys);

    /** Groups a flat list by folder, each folder in natural name order ("Default" first in the
        "Factory" folder); an empty list gives one ungrouped "Factory/Default". */
    PresetGroups buildPresetGroups (const std::vector<PresetInfo>& list);

    /** The popup's rows: the "Factory" folder first, the other folders in natural order, the keys
        without a folder under "User Presets", then separator, save and delete rows; the row of
        currentKey is marked as markCurrentRow does. */
    std::vector<PresetEntry> buildPresetRows (const PresetGroups& groups, const juce::String& currentKey);

    /** Marks exactly one preset row current: the first whose key is currentKey (trimmed), else the
        first that equals it ignoring letter case; none when no row matches. */
    void markCurrentRow (std::vector<PresetEntry>& rows, const juce::String& currentKey);

    /** Rows that show when folders missing from the map are open and the others as stored. */
    int countVisiblePresetRows (const std::vector<PresetEntry>& rows, const std::map<juce::String, bool>& folderExpanded);

    /** The entries a step from currentKey tries in turn, wrapping at both ends. From a listed
        key (exactly that key, else the first equal to it ignoring letter case; an empty key counts
        as the first entry) every other entry, nearest first, or the entry itself in a list of
        one; from a key that is not listed, every entry, starting beside where it would be listed.
        Empty for an empty list. */
    std::vector<int> stepOrder (const std::vector<PresetInfo>& list, const juce::String& currentKey, int direction);
} // namespace PresetList
