/*
 * Builds the preset browser's data as plain values. buildPresetList turns listed keys into a
 * sorted flat list that holds "Factory/Default", buildPresetGroups splits that list by folder, and
 * buildPresetRows flattens the groups into popup rows and marks the current one through
 * markCurrentRow. stepOrder works on the flat list for the "<" and ">" buttons, and
 * countVisiblePresetRows works on the rows together with each folder's open state. Sorts check for
 * existing order first and are stable, so entries that compare equal keep their listed order.
 */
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

        // Lower-cases both sides on every call; used only for the folder names, of which there are
        // few.
        bool naturallyBeforeLowerCased (const juce::String& a, const juce::String& b)
        {
            return naturallyBefore (a.toLowerCase(), b.toLowerCase());
        }

        // The flat list's order is the natural order of the whole key; stepOrder relies on this
        // same comparison to find where an unlisted key would sit.
        bool presetListSortsBefore (const PresetInfo& a, const PresetInfo& b)
        {
            return naturallyBefore (a.key, b.key);
        }

        /** An entry with its sort text lower-cased once, instead of once per comparison. */
        struct SortablePreset
        {
            // The sort text: the key or the name, as byKey chooses, lower-cased once.
            juce::String lowerCased;
            // Set only for the "Factory/Default" key, and only when the caller asks for it.
            bool leads = false;
            PresetInfo info;
        };

        /** Sorts by the lower-cased text in natural order, entries that lead first; stable, so
            keys that differ only in letter case keep their listed order. */
        void sortLowerCased (std::vector<PresetInfo>& presets, bool byKey, bool defaultLeads)
        {
            std::vector<SortablePreset> sortable;
            sortable.reserve (presets.size());

            for (auto& p : presets)
            {
                auto lowerCased = (byKey ? p.key : p.name).toLowerCase();
                // In the "Factory" folder this puts "Default" first even when a name such as
                // "Ambient" would sort before it.
                const bool leads = defaultLeads && p.key.equalsIgnoreCase (defaultKey);
                sortable.push_back ({ std::move (lowerCased), leads, std::move (p) });
            }

            // A leading entry sorts before a non-leading one; between two entries that both lead
            // or both do not, the lower-cased text decides.
            const auto sortsBefore = [] (const SortablePreset& a, const SortablePreset& b)
            { return a.leads != b.leads ? a.leads : naturallyBefore (a.lowerCased, b.lowerCased); };

            // Often already in order (a flat folder follows the key order): one pass checks that.
            if (!std::is_sorted (sortable.begin(), sortable.end(), sortsBefore))
                std::stable_sort (sortable.begin(), sortable.end(), sortsBefore);

            // The loop above moved every entry out of presets, so each slot is overwritten here;
            // both vectors have the same size.
            for (size_t i = 0; i < presets.size(); ++i)
                presets[i] = std::move (sortable[i].info);
        }

        bool isListedAs (const PresetEntry& row, const juce::String& key, bool ignoringCase)
        {
            // Only preset rows can match, because folder rows also carry a key, their folder name.
            return row.kind == PresetEntry::preset && (ignoringCase ? row.key.equalsIgnoreCase (key) : row.key == key);
        }

        PresetInfo defaultInfo()
        {
            // Flagged as factory, since the default key starts with "Factory/".
            return { defaultKey, "Default", true };
        }

        PresetEntry presetRow (const PresetInfo& p)
        {
            // isCurrent starts false; markCurrentRow sets it afterwards.
            return { PresetEntry::preset, p.key, p.name, false, isFactoryPresetKey (p.key) };
        }

        PresetEntry folderRow (const juce::String& folder)
        {
            // The key holds the folder name as it is, and countVisiblePresetRows looks it up in
            // the expansion map; only the shown text is upper-cased.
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
        // The extra place is for a "Factory/Default" that may be appended.
        list.reserve ((size_t) keys.size() + 1);

        for (const auto& listed : keys)
        {
            // Keys are trimmed, so keys made only of whitespace are skipped.
            const auto key = listed.trim();

            if (key.isEmpty())
                continue;

            juce::String folder, name;
            // Unsplit keys such as "Kick" or "/Kick" show the whole key as their name.
            list.push_back ({ key, splitPresetKey (key, folder, name) ? name : key, isFactoryPresetKey (key) });
        }

        if (!std::is_sorted (list.begin(), list.end(), presetListSortsBefore))
            std::stable_sort (list.begin(), list.end(), presetListSortsBefore);

        // The check ignores case, so "factory/default" in the folder stops the default from being
        // appended. An appended default sits last, outside the sort order, and stepOrder allows
        // for that.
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

            // "User/Drums/Kick" lands in folder "User" under the name "Kick"; folder keys are
            // case-sensitive.
            if (splitPresetKey (p.key, folder, name))
                groups.byFolder[folder].push_back ({ p.key, name, p.isFactory });
            else
                groups.ungrouped.push_back (p);
        }

        for (auto& [folder, presets] : groups.byFolder)
            sortLowerCased (presets, false, folder.equalsIgnoreCase (factoryFolder));

        std::stable_sort (groups.ungrouped.begin(), groups.ungrouped.end(), presetListSortsBefore);

        // A list from buildPresetList is never empty, but an empty vector still yields one
        // "Factory/Default" entry.
        if (groups.ungrouped.empty() && groups.byFolder.empty())
            groups.ungrouped.push_back (defaultInfo());

        return groups;
    }

    std::vector<PresetEntry> buildPresetRows (const PresetGroups& groups, const juce::String& currentKey)
    {
        std::vector<juce::String> folders;

        for (const auto& entry : groups.byFolder)
            folders.push_back (entry.first);

        // The sort is stable, so folders that differ only in letter case keep the map's order.
        std::stable_sort (folders.begin(), folders.end(), naturallyBeforeLowerCased);

        const auto factory = std::find_if (folders.begin(), folders.end(), [] (const juce::String& f)
            { return f.equalsIgnoreCase (factoryFolder); });

        // rotate moves only the first case-insensitive "Factory" to the front and keeps the
        // others' order: [Ambient, Factory, User] becomes [Factory, Ambient, User].
        if (factory != folders.end())
            std::rotate (folders.begin(), factory, factory + 1);

        // The groups are const, so the ungrouped entries are copied and sorted again, by
        // lower-cased key.
        auto others = groups.ungrouped;
        sortLowerCased (others, true, false);

        size_t presetCount = others.size();

        for (const auto& entry : groups.byFolder)
            presetCount += entry.second.size();

        std::vector<PresetEntry> rows;
        // The extra 4 places cover the "User Presets" folder row and the three closing rows.
        rows.reserve (folders.size() + presetCount + 4);

        for (const auto& folder : folders)
        {
            rows.push_back (folderRow (folder));

            // at() finds every folder here, because the folder list was built from the map's own
            // keys.
            for (const auto& p : groups.byFolder.at (folder))
                rows.push_back (presetRow (p));
        }

        if (!others.empty())
        {
            rows.push_back (folderRow (ungroupedFolderKey));

            for (const auto& p : others)
                rows.push_back (presetRow (p));
        }

        // The separator, save and delete rows are always added, whatever the groups hold.
        rows.push_back ({ PresetEntry::separator, {}, {}, false, false });
        rows.push_back ({ PresetEntry::saveAction, {}, {}, false, false });
        rows.push_back ({ PresetEntry::deleteAction, {}, {}, false, false });
        markCurrentRow (rows, currentKey);
        return rows;
    }

    void markCurrentRow (std::vector<PresetEntry>& rows, const juce::String& currentKey)
    {
        // The first pass clears every flag and remembers the first exact match. The
        // case-insensitive search runs only when there is none, so with twins "User/Kick" and
        // "User/kick" the exact twin is marked.
        const auto current = currentKey.trim();
        PresetEntry* found = nullptr;

        for (auto& row : rows)
        {
            row.isCurrent = false;

            if (found == nullptr && isListedAs (row, current, false))
                found = &row;
        }

        if (found == nullptr)
        {
            const auto match = std::find_if (rows.begin(), rows.end(), [&current] (const PresetEntry& row)
                { return isListedAs (row, current, true); });

            if (match != rows.end())
                found = &*match;
        }

        if (found != nullptr)
            found->isCurrent = true;
    }

    int countVisiblePresetRows (const std::vector<PresetEntry>& rows, const std::map<juce::String, bool>& folderExpanded)
    {
        // Starts open, so preset rows that come before any folder row are counted.
        bool open = true;
        int count = 0;

        for (const auto& row : rows)
        {
            if (row.kind == PresetEntry::folder)
            {
                const auto found = folderExpanded.find (row.key);
                // A folder missing from the map counts as open, and the folder row itself is
                // always counted.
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

    std::vector<int> stepOrder (const std::vector<PresetInfo>& list, const juce::String& currentKey, int direction)
    {
        const int n = (int) list.size();
        std::vector<int> order;

        if (n == 0)
            return order;

        auto current = currentKey.trim();

        // An empty key steps from the first entry.
        if (current.isEmpty())
            current = list.front().key;

        // The exact key first: with twins such as "User/Kick" and "User/kick", matching ignoring
        // case would find the same twin from both and never step past the other.
        auto found = std::find_if (list.begin(), list.end(), [&current] (const PresetInfo& p)
            { return p.key == current; });

        if (found == list.end())
            found = std::find_if (list.begin(), list.end(), [&current] (const PresetInfo& p)
                { return p.key.equalsIgnoreCase (current); });

        // A modulo that never goes negative: with n = 5, index -1 gives (-1 % 5 + 5) % 5 = 4.
        const auto wrapped = [n] (int index)
        { return (index % n + n) % n; };

        if (found != list.end())
        {
            const int index = (int) (found - list.begin());

            // n - 1 steps visit every other entry once, and for n = 1 max(1, 0) gives one step
            // that returns the entry itself. Example: n = 4, index 1, direction -1 gives 0, 3, 2.
            for (int step = 1; step <= std::max (1, n - 1); ++step)
                order.push_back (wrapped (index + step * direction));

            return order;
        }

        // A key that is not listed (a preset gone from the folder, a key from a host project)
        // steps from where it would be listed, so ">" and "<" reach its neighbours.
        // Only the sorted part counts: "Factory/Default" is appended last, out of order, when the
        // folder has no file for it.
        const auto sortedEnd = std::is_sorted_until (list.begin(), list.end(), presetListSortsBefore);
        // The number of sorted entries that come before the key, which is where the key would be
        // inserted.
        const auto before = std::count_if (list.begin(), sortedEnd, [&current] (const PresetInfo& p)
            { return naturallyBefore (p.key, current); });
        // Forward starts at the entry after the insertion point and backward at the one before it.
        // Example: sorted A, C, E with current "D" gives before = 2, so forward tries 2, 0, 1 (E
        // first) and backward tries 1, 0, 2 (C first).
        const int first = direction > 0 ? (int) before : (int) before - 1;

        // The key itself is not listed, so all n entries are candidates.
        for (int step = 0; step < n; ++step)
            order.push_back (wrapped (first + step * direction));

        return order;
    }
} // namespace PresetList
