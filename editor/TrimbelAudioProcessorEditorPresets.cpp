#include "editor/TrimbelAudioProcessorEditor.h"

#include <cmath>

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

    const int target = PresetList::stepTargetIndex (presetList, cachedSlotPresetNames[followPlayingSlot()], direction);

    if (target >= 0)
        loadPresetByName (presetList[(size_t) target].key);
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

    closePresetMenu();

    // The preset replaces the state that plays, and the processor names that slot after it: the
    // editor names the same slot, and shows it if a host's state load has just switched it.
    const int slot = followPlayingSlot();

    auto name = key.trim();

    if (name.isEmpty())
        name = fallbackPresetKey();

    auto file = presetManager->resolvePresetFile (name);

    if (!isExistingFile (file))
    {
        for (const juce::String fallback : { "Factory/Default", "Default" })
        {
            if (isExistingFile (file) || name.equalsIgnoreCase (fallback))
                continue;

            if (const auto candidate = presetManager->resolvePresetFile (fallback); isExistingFile (candidate))
            {
                name = fallback;
                file = candidate;
            }
        }
    }

    // Nothing to load: naming the slot after some other preset would give its values a name that
    // is not theirs, so nothing changes.
    if (!isExistingFile (file))
    {
        showPresetLoadFailure (name, true);
        return false;
    }

    // A preset never changes the bypass switch: the file's stored value is undone at once.
    auto* bypass = processor.apvts.getParameter (ParameterIds::bypassOn);
    const float keep = isSwitchOn (bypass) ? 1.0f : 0.0f;

    // A file the preset manager refuses has changed nothing: no name, no baseline, no flash.
    if (!presetManager->loadPresetFile (file))
    {
        showPresetLoadFailure (name, false);
        return false;
    }

    if (bypass != nullptr)
    {
        const float now = bypass->getValue();

        if (std::isnan (now) || now != keep)
            bypass->setValueNotifyingHost (keep);
    }

    // After the load: the preset manager has named the slot with the file's own key, and the
    // slot takes the name used here instead (the bare "Default" when that fallback was taken).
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
