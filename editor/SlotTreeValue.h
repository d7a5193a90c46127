#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** A property named exactly like the parameter ID, looked up on the tree and then depth first in
    its descendants, as a finite number (a number, or a text that trims and parses as one). */
std::optional<float> readSlotTreeValue (const juce::ValueTree& tree, const juce::Identifier& parameterId);
