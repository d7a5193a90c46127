// Preset list upkeep and preset loading as the save and delete flows need them. The preset
// browser builds on the same two operations.

#include "editor/PresetDisplayName.h"
#include "editor/TrimbelAudioProcessorEditor.h"

#include <algorithm>

// Rebuilds presetList from the manager's keys, trimmed, with empty keys skipped; each row shows
// the name part from splitPresetKey, or the whole key when it cannot be split, and is marked
// factory by its "Factory/" prefix. presetListBuilt lets the menu, save and delete flows build the
// list only once before reading it.
void TrimbelAudioProcessorEditor::refreshPresetList()
{
    if (presetManager == nullptr)
        return;

    presetList.clear();

    for (const auto& listed : presetManager->listPresetKeys())
    {
        const auto key = listed.trim();

        if (key.isEmpty())
            continue;

        juce::String folder, name;
        presetList.push_back ({ key, splitPresetKey (key, folder, name) ? name : key, key.startsWithIgnoreCase ("Factory/") });
    }

    std::sort (presetList.begin(), presetList.end(), [] (const PresetInfo& a, const PresetInfo& b)
        { return a.key.compareNatural (b.key) < 0; });

    // The default is appended after sorting, so when it is not listed it ends up last, not in
    // sorted order.
    if (std::none_of (presetList.begin(), presetList.end(), [] (const PresetInfo& p)
            { return p.key.equalsIgnoreCase ("Factory/Default"); }))
        presetList.push_back ({ "Factory/Default", "Default", true });

    presetListBuilt = true;
}

// An empty or blank key loads "Factory/Default".
void TrimbelAudioProcessorEditor::loadPresetByName (const juce::String& key)
{
    if (presetManager == nullptr)
        return;

    closePresetMenu();

    auto name = key.trim();

    if (name.isEmpty())
        name = "Factory/Default";

    auto file = presetManager->resolvePresetFile (name);

    // If the file is missing, "Factory/Default" and then "Default" are tried, and the first that
    // exists replaces name and file; once a file exists later fallbacks are skipped.
    for (const char* fallback : { "Factory/Default", "Default" })
    {
        if (file.existsAsFile() || name.equalsIgnoreCase (fallback))
            continue;

        if (auto fallbackFile = presetManager->resolvePresetFile (fallback); fallbackFile.existsAsFile())
        {
            name = fallback;
            file = fallbackFile;
        }
    }

    const int slot = activeSlot;

    // With no file at all the slot is only renamed to the default and the controls are resynced
    // from the processor's current values.
    if (!file.existsAsFile())
    {
        cachedSlotPresetNames[slot] = "Factory/Default";
        processor.setSlotPresetName (slot, cachedSlotPresetNames[slot]);
        pollParameterChanges();
        updateLimiterModeButton();
        updateFilterAndPhaseLabels();
        updateChannelModeLabel();
        syncSlotFromProcessor (slot);
        refreshPresetDisplay();
        return;
    }

    // A preset never changes the bypass switch.
    auto* bypass = processor.apvts.getParameter (ParameterIds::bypassOn);
    const float keep = isSwitchOn (bypass) ? 1.0f : 0.0f;

    presetManager->loadPresetFile (file);

    if (bypass != nullptr && !(bypass->getValue() == keep))
        bypass->setValueNotifyingHost (keep);

    cachedSlotPresetNames[slot] = name;
    processor.setSlotPresetName (slot, name);
    pollParameterChanges();
    updateLimiterModeButton();
    updateFilterAndPhaseLabels();
    updateChannelModeLabel();

    presetFlashOverlay.setBounds (presetDisplayButton.getBounds());
    presetFlashOverlay.toFront (false);
    presetFlashOverlay.flash (50, 300, 0.4f, 1);

    // The flash overlay was just raised, so an open dialog is put back on top, taking the focus.
    if (openDialogCount > 0 && topDialog != nullptr)
        topDialog->toFront (true);

    // The slot's baseline is captured after the load, then the processor's atomics are mirrored
    // into the editor's copies.
    if (slot == 0 || slot == 1)
    {
        mirroredSlotHasBaseline[slot] = false;
        processor.captureSlotBaseline (slot);

        for (int i = 0; i < ParameterIds::numTracked; ++i)
            mirroredSlotBaselines[slot][i] = processor.slotBaselines[slot][i].load();

        mirroredSlotDirty[slot] = processor.slotDirty[slot].load();
        mirroredSlotHasBaseline[slot] = processor.slotHasBaseline[slot].load();
    }

    refreshPresetDisplay();
}
