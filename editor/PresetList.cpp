#include "editor/PresetList.h"

#include "editor/PresetDisplayName.h"

#include <algorithm>

namespace PresetList
{
    namespace
    {
        const juce::String factoryFolder { "Factory" };

        bool naturallyBefore (const juce::String& a, const juce::String& b)
        {
            return a.compareNatural (b) < 0;
        }

        bool naturallyBeforeLowerCased (const juce::String& a, const juce::String& b)
        {
            return naturallyBefore (a.toLowerCase(), b.toLowerCase());
        }

        bool presetListSortsBefore (const PresetInfo& a, const PresetInfo& b)
        {
            return naturallyBefore (a.key, b.key);
        }

        bool presetInfoSortsBefore (const PresetInfo& a, const PresetInfo& b, bool defaultFirst)
        {
            if (defaultFirst)
            {
                const bool aIsDefault = a.key.equalsIgnoreCase (defaultKey);
                const bool bIsDefault = b.key.equalsIgnoreCase (defaultKey);

                if (aIsDefault != bIsDefault)
                    return aIsDefault;
            }

            return naturallyBeforeLowerCased (a.name, b.name);
        }

        bool presetInfoKeySortsBefore (const PresetInfo& a, const PresetInfo& b)
        {
            return naturallyBeforeLowerCased (a.key, b.key);
        }

        PresetInfo defaultInfo()
        {
            return { defaultKey, "Default", true };
        }

        PresetEntry presetRow (const PresetInfo& p, const juce::String& current)
        {
            return { PresetEntry::preset, p.key, p.name, p.key.equalsIgnoreCase (current), isFactoryPresetKey (p.key) };
        }

        PresetEntry folderRow (const juce::String& folder)
        {
            return { PresetEntry::folder, folder, folder.toUpperCase(), false, false };
        }
    } // namespace

    // The sorts are stable: keys that differ only in letter case compare equal, and a stable
    // sort keeps their listed order instead of an arbitrary one.

    bool isFactoryPresetKey (const juce::String& key)
    {
        return key.startsWithIgnoreCase ("Factory/");
    }

    std::vector<PresetInfo> buildPresetList (const juce::StringArray& keys)
    {
        std::vector<PresetInfo> list;
        list.reserve ((size_t) keys.size() + 1);

        for (const auto& listed : keys)
        {
            const auto key = listed.trim();

            if (key.isEmpty())
                continue;

            juce::String folder, name;
            list.push_back ({ key, splitPresetKey (key, folder, name) ? name : key, isFactoryPresetKey (key) });
        }

        std::stable_sort (list.begin(), list.end(), presetListSortsBefore);

        const bool hasDefault = std::any_of (list.begin(), list.end(), [] (const PresetInfo& p)
            { return p.key.equalsIgnoreCase (defaultKey); });

        if (!hasDefault)
            list.push_back (defaultInfo());

        return list;
    }

    PresetGroups buildPresetGroups (const std::vector<PresetInfo>& list)
    {
        PresetGroups groups;

        for (const auto& p : list)
        {
            juce::String folder, name;

            if (splitPresetKey (p.key, folder, name))
                groups.byFolder[folder].push_back ({ p.key, name, p.isFactory });
            else
                groups.ungrouped.push_back (p);
        }

        for (auto& [folder, presets] : groups.byFolder)
        {
            const bool defaultFirst = folder.equalsIgnoreCase (factoryFolder);
            std::stable_sort (presets.begin(), presets.end(), [defaultFirst] (const PresetInfo& a, const PresetInfo& b)
                { return presetInfoSortsBefore (a, b, defaultFirst); });
        }

        std::stable_sort (groups.ungrouped.begin(), groups.ungrouped.end(), presetListSortsBefore);

        if (groups.ungrouped.empty() && groups.byFolder.empty())
            groups.ungrouped.push_back (defaultInfo());

        return groups;
    }

    std::vector<PresetEntry> buildPresetRows (const PresetGroups& groups, const juce::String& currentKey)
    {
        std::vector<juce::String> folders;

        for (const auto& entry : groups.byFolder)
            folders.push_back (entry.first);

        std::stable_sort (folders.begin(), folders.end(), naturallyBeforeLowerCased);

        const auto factory = std::find_if (folders.begin(), folders.end(), [] (const juce::String& f)
            { return f.equalsIgnoreCase (factoryFolder); });

        if (factory != folders.end())
            std::rotate (folders.begin(), factory, factory + 1);

        auto others = groups.ungrouped;
        std::stable_sort (others.begin(), others.end(), presetInfoKeySortsBefore);

        const auto current = currentKey.trim();
        std::vector<PresetEntry> rows;
        rows.reserve (256);

        for (const auto& folder : folders)
        {
            rows.push_back (folderRow (folder));

            for (const auto& p : groups.byFolder.at (folder))
                rows.push_back (presetRow (p, current));
        }

        if (!others.empty())
        {
            rows.push_back (folderRow (ungroupedFolderKey));

            for (const auto& p : others)
                rows.push_back (presetRow (p, current));
        }

        rows.push_back ({ PresetEntry::separator, {}, {}, false, false });
        rows.push_back ({ PresetEntry::saveAction, {}, {}, false, false });
        rows.push_back ({ PresetEntry::deleteAction, {}, {}, false, false });
        return rows;
    }

    int countVisiblePresetRows (const std::vector<PresetEntry>& rows, const std::map<juce::String, bool>& folderExpanded)
    {
        bool open = true;
        int count = 0;

        for (const auto& row : rows)
        {
            if (row.kind == PresetEntry::folder)
            {
                const auto found = folderExpanded.find (row.key);
                open = found == folderExpanded.end() || found->second;
                ++count;
            }
            else if (row.kind != PresetEntry::preset || open)
            {
                ++count;
            }
        }

        return count;
    }

    int stepTargetIndex (const std::vector<PresetInfo>& list, const juce::String& currentKey, int direction)
    {
        const int n = (int) list.size();

        if (n == 0)
            return -1;

        auto current = currentKey.trim();

        if (current.isEmpty())
            current = list.front().key;

        int index = 0;

        for (int i = 0; i < n; ++i)
        {
            if (list[(size_t) i].key.equalsIgnoreCase (current))
            {
                index = i;
                break;
            }
        }

        return ((index + direction) % n + n) % n;
    }
} // namespace PresetList
