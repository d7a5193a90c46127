#include "editor/TrimbelAudioProcessorEditor.h"
#include "editor/UserAction.h"

namespace
{
    bool isSlotIndex (int slot) noexcept
    {
        return slot == 0 || slot == 1;
    }

    bool isExistingFile (const juce::File& file)
    {
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }
} // namespace

void TrimbelAudioProcessorEditor::refreshPresetList()
{
    if (presetManager == nullptr)
        return;

    presetList = PresetList::buildPresetList (presetManager->listPresetKeys());
    presetListBuilt = true;
    presetRowsBuilt = false;
}

PresetGroups TrimbelAudioProcessorEditor::buildPresetGroups() const
{
    return PresetList::buildPresetGroups (presetList);
}

std::vector<PresetEntry> TrimbelAudioProcessorEditor::buildPresetRows (const PresetGroups& groups) const
{
    return PresetList::buildPresetRows (groups, cachedSlotPresetNames[isSlotIndex (activeSlot) ? activeSlot : 0]);
}

const std::vector<PresetEntry>& TrimbelAudioProcessorEditor::currentPresetRows()
{
    const auto& current = cachedSlotPresetNames[isSlotIndex (activeSlot) ? activeSlot : 0];

    if (!presetRowsBuilt)
    {
        presetRows = buildPresetRows (buildPresetGroups());
        presetRowsBuilt = true;
    }
    else if (current != presetRowsCurrentKey)
    {
        PresetList::markCurrentRow (presetRows, current);
    }

    presetRowsCurrentKey = current;
    return presetRows;
}

void TrimbelAudioProcessorEditor::stepPreset (int direction)
{
    if (!presetListBuilt)
        refreshPresetList();

    if (presetManager == nullptr || presetList.empty())
        return;

    const UserAction action (processor);
    const int slot = followPlayingSlot();
    const auto& slotKey = cachedSlotPresetNames[slot];
    const bool goesOnFromRefused = refusedPreset.slot == slot && refusedPreset.slotKey == slotKey;
    auto from = goesOnFromRefused ? refusedPreset.key : slotKey;

    // A bare key ("Default") names a file that is listed under its full key: step from there.
    if (const auto file = presetManager->resolvePresetFile (from); isExistingFile (file))
        from = presetManager->keyForFile (file);

    const auto order = PresetList::stepOrder (presetList, from, direction);

    // A preset whose file has gone since the list was made is stepped over, and the list is
    // made again from the folder; loading anything in its place would replace the sound.
    for (size_t i = 0; i < order.size(); ++i)
    {
        const auto key = presetList[(size_t) order[i]].key;

        if (presetFileExists (key))
        {
            if (i > 0)
                refreshPresetList();

            loadPresetByName (key);
            return;
        }
    }

    const auto firstTarget = presetList[(size_t) order.front()].key;
    refreshPresetList();
    showPresetLoadFailure (firstTarget, true);
}

bool TrimbelAudioProcessorEditor::presetFileExists (const juce::String& key) const
{
    return presetManager != nullptr && key.isNotEmpty() && isExistingFile (presetManager->resolvePresetFile (key));
}

juce::String TrimbelAudioProcessorEditor::fallbackPresetKey()
{
    if (!presetListBuilt)
        refreshPresetList();

    for (const auto* key : { "Factory/Default", "Default" })
        if (presetFileExists (key))
            return key;

    for (const auto& p : presetList)
        if (presetFileExists (p.key))
            return p.key;

    return PresetList::defaultKey;
}

void TrimbelAudioProcessorEditor::nameSlotAndRefreshLabels (int slot, const juce::String& key)
{
    if (isSlotIndex (slot))
    {
        cachedSlotPresetNames[slot] = key;
        processor.setSlotPresetName (slot, key);
    }

    pollParameterChanges();
    updateLimiterModeButton();
    updateFilterAndPhaseLabels();
    updateChannelModeLabel();
}

bool TrimbelAudioProcessorEditor::loadPresetByName (const juce::String& key)
{
    if (presetManager == nullptr)
        return false;

    const UserAction action (processor);
    closePresetMenu();

    // The preset replaces the state that plays, and the processor names that slot after it: the
    // editor names the same slot, and shows it if a host's state load has just switched it.
    const int slot = followPlayingSlot();

    // An empty key asks for no particular preset.
    auto name = key.trim();

    if (name.isEmpty())
        name = fallbackPresetKey();

    const auto file = presetManager->resolvePresetFile (name);

    // Gone from the folder since the list was made (another window, a file manager, a sync
    // tool): loading another preset in its place would replace the sound without a word. The
    // list is made again, so that it shows what the folder holds.
    if (!isExistingFile (file))
    {
        refreshPresetList();
        showPresetLoadFailure (name, true);
        return false;
    }

    // A file the preset manager refuses has changed nothing: no name, no baseline, no flash.
    // The steps go on from it, so that it never stops them.
    if (!presetManager->loadPresetFile (file))
    {
        refusedPreset = { slot, cachedSlotPresetNames[slot], name };
        showPresetLoadFailure (name, false);
        return false;
    }

    refusedPreset = {};

    // After the load: the preset manager has named the slot with the file's own key, and the
    // slot takes the key asked for instead (a bare "Default", a key in another letter case).
    nameSlotAndRefreshLabels (slot, name);

    presetFlashOverlay.setBounds (presetDisplayButton.getBounds());
    presetFlashOverlay.toFront (false);
    presetFlashOverlay.flash (50, 300, 0.4f, 1);

    raiseTopDialog();

    mirroredSlotHasBaseline[slot] = false;
    processor.captureSlotBaseline (slot);
    mirrorSlotBaseline (slot);

    refreshPresetDisplay();
    return true;
}
