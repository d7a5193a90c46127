#pragma once

#include "BaselineText.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstring>

/** Everything the host state chunk holds besides the live parameter values: which slot plays,
    the shortcut switch, each slot's preset key, dirty flag and baseline, and the stored state of
    the slot that does not play. For the same parameter values, two equal snapshots give the host
    the same chunk. */
struct NonParameterState
{
    bool isStateA = true;
    bool uiShortcutsEnabled = true;
    std::array<juce::String, 2> presetNames;
    std::array<bool, 2> dirty {};
    std::array<bool, 2> hasBaseline {};
    std::array<SlotBaseline, 2> baselines {};
    juce::MemoryBlock otherSlotState;

    bool operator== (const NonParameterState& other) const
    {
        return isStateA == other.isStateA && uiShortcutsEnabled == other.uiShortcutsEnabled
               && presetNames == other.presetNames && dirty == other.dirty && hasBaseline == other.hasBaseline
               && baselines == other.baselines && sameBytes (otherSlotState, other.otherSlotState);
    }

private:
    // The framework's own comparison passes null to memcmp for an empty block.
    static bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
    }
};
