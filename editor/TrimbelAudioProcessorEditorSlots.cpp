/*
 * Keeps the editor's mirror of the processor's two A/B slots: each slot's cached preset name,
 * dirty flag and baseline of tracked parameter values. initSlotFromProcessor and
 * mirrorSlotBaseline copy processor state into that mirror, and refreshSlot and
 * syncSlotFromProcessor choose between them before redrawing the preset display. Slot switches go
 * to the processor first; the editor then reads back which slot plays (isStateA) instead of
 * trusting the click, and showPlayingSlot sets activeSlot from it. Methods taking a slot index
 * ignore anything other than 0 or 1.
 */
#include "editor/PresetDisplayName.h"
#include "editor/SlotTreeValue.h"
#include "editor/TrimbelAudioProcessorEditor.h"
#include "editor/UserAction.h"

#include <cmath>

namespace
{
    bool isSlotIndex (int slot) noexcept
    {
        return slot == 0 || slot == 1;
    }
} // namespace

bool TrimbelAudioProcessorEditor::initSlotFromProcessor (int slot)
{
    if (!isSlotIndex (slot))
        return false;

    juce::ValueTree tree;

    // Fails when the processor holds no state tree for the slot; refreshSlot then falls back to
    // fetching the name and mirroring whatever baseline the processor has.
    if (!processor.getSlotStateTree (slot, tree))
        return false;

    juce::String names[2];
    processor.getSlotPresetNames (names[0], names[1]);
    const auto name = names[slot].trim();
    // A blank name becomes "Factory/Default", so the display never shows an empty name.
    cachedSlotPresetNames[slot] = name.isNotEmpty() ? name : juce::String ("Factory/Default");

    // A baseline the processor already holds wins; only without one is a baseline rebuilt from the
    // stored state tree.
    if (processor.slotHasBaseline[slot].load())
    {
        for (int i = 0; i < ParameterIds::numTracked; ++i)
            mirroredSlotBaselines[slot][i] = processor.slotBaselines[slot][i].load();
    }
    else
    {
        for (int i = 0; i < ParameterIds::numTracked; ++i)
        {
            auto* parameter = watchedParameters[i];
            // A parameter the editor does not watch leaves 0 in its baseline entry.
            float value = 0.0f;

            if (parameter != nullptr)
            {
                if (auto stored = readSlotTreeValue (tree, parameter->getParameterID()))
                {
                    // Stored values are in the parameter's own range, the baseline is normalised;
                    // the result is clamped so that a NaN or negative becomes 0, a value above 1
                    // such as 1.3 becomes 1, and a value under 1e-12 snaps to 0.
                    value = parameter->convertTo0to1 (*stored);

                    if (!std::isfinite (value) || value < 0.0f)
                        value = 0.0f;
                    else if (value > 1.0f)
                        value = 1.0f;
                    else if (std::abs (value) < 1.0e-12f)
                        value = 0.0f;
                }
                else
                {
                    // A parameter absent from the stored tree takes its current live value.
                    value = parameter->getValue();
                }
            }

            mirroredSlotBaselines[slot][i] = value;
        }
    }

    // Only the editor's mirror is marked as having a baseline here; the processor's own flag is
    // left as it was.
    mirroredSlotHasBaseline[slot] = true;
    mirroredSlotDirty[slot] = processor.slotDirty[slot].load();
    return true;
}

void TrimbelAudioProcessorEditor::syncSlotFromProcessor (int slot)
{
    if (!isSlotIndex (slot))
        return;

    // Already mirrored: only the label needs redrawing.
    if (mirroredSlotHasBaseline[slot])
    {
        refreshPresetDisplay();
        return;
    }

    if (cachedSlotPresetNames[slot].trim().isEmpty())
        cachedSlotPresetNames[slot] = "Factory/Default";

    // The processor captures a baseline first, so that mirrorSlotBaseline below finds one to copy.
    if (!processor.slotHasBaseline[slot].load())
        processor.captureSlotBaseline (slot);

    mirrorSlotBaseline (slot);
    refreshPresetDisplay();
}

void TrimbelAudioProcessorEditor::mirrorSlotBaseline (int slot)
{
    if (!isSlotIndex (slot))
        return;

    mirroredSlotDirty[slot] = processor.slotDirty[slot].load();
    // Without a processor baseline the old mirrored values stay in the array but are flagged
    // absent.
    mirroredSlotHasBaseline[slot] = processor.slotHasBaseline[slot].load();

    if (mirroredSlotHasBaseline[slot])
        for (int i = 0; i < ParameterIds::numTracked; ++i)
            mirroredSlotBaselines[slot][i] = processor.slotBaselines[slot][i].load();
}

void TrimbelAudioProcessorEditor::refreshSlot (int slot)
{
    if (!isSlotIndex (slot))
        return;

    if (!initSlotFromProcessor (slot))
    {
        fetchSlotPresetName (slot);
        mirrorSlotBaseline (slot);
    }

    refreshPresetDisplay();
    repaint();
}

void TrimbelAudioProcessorEditor::selectSlot (int slot)
{
    if (!isSlotIndex (slot))
        return;

    const UserAction action (processor);

    if (slot == 0)
        processor.switchToStateA();
    else
        processor.switchToStateB();

    // The processor switches only to a slot whose state applies (before the first prepare the
    // slots hold none): the editor shows the slot that plays, not the one clicked.
    showPlayingSlot();
}

void TrimbelAudioProcessorEditor::toggleActiveSlot()
{
    const UserAction action (processor);

    if (processor.isStateA.load())
        processor.switchToStateB();
    else
        processor.switchToStateA();

    showPlayingSlot();
}

void TrimbelAudioProcessorEditor::copyActiveSlotToOther()
{
    const UserAction action (processor);
    const int from = followPlayingSlot();
    // The other slot: 0 gives 1, 1 gives 0.
    const int to = 1 - from;
    bool ok = false;

    // An exception from the copy counts as a failed copy, so none leaves this click handler.
    try
    {
        ok = processor.copySlot (from, to);
    }
    catch (...)
    {
        ok = false;
    }

    if (ok)
    {
        refreshSlot (to);
        flashSlotButton (to);
    }
    else
    {
        // -1 makes flashSlotButton flash the slot that is not playing, the one the copy aimed at.
        flashSlotButton (-1);
    }
}

int TrimbelAudioProcessorEditor::playingSlot() const
{
    return processor.isStateA.load() ? 0 : 1;
}

void TrimbelAudioProcessorEditor::showPlayingSlot()
{
    const int slot = playingSlot();

    slotAButton.setSelected (slot == 0);
    slotBButton.setSelected (slot == 1);
    // activeSlot is set before the name is fetched and synced, since refreshPresetDisplay reads
    // it.
    activeSlot = slot;

    fetchSlotPresetName (slot);
    syncSlotFromProcessor (slot);
    refreshPresetDisplay();
}

int TrimbelAudioProcessorEditor::followPlayingSlot()
{
    // Redraws only when the processor has switched slots behind the editor's back.
    if (playingSlot() != activeSlot)
        showPlayingSlot();

    return activeSlot;
}

void TrimbelAudioProcessorEditor::fetchSlotPresetName (int slot)
{
    if (!isSlotIndex (slot))
        return;

    juce::String names[2];
    processor.getSlotPresetNames (names[0], names[1]);
    auto name = names[slot].trim();

    // Falls back to the processor state's "presetName" property; when both are empty the cached
    // name stays.
    if (name.isEmpty())
        name = processor.apvts.state.getProperty ("presetName", juce::var()).toString().trim();

    if (name.isNotEmpty())
        cachedSlotPresetNames[slot] = name;
}

void TrimbelAudioProcessorEditor::refreshPresetDisplay()
{
    const int slot = isSlotIndex (activeSlot) ? activeSlot : 0;
    // The display combines the slot's name with its dirty flag.
    presetDisplayButton.setButtonText (presetDisplayName (cachedSlotPresetNames[slot], mirroredSlotDirty[slot]));
}
