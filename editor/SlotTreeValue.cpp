/*
 * Finds a parameter's value inside a slot's ValueTree. readSlotTreeValue checks the node's own
 * property of that name and then recurses depth first into the children. asFiniteNumber accepts
 * only plain numbers, or text that holds only number characters, and only when the result is
 * finite.
 */
#include "editor/SlotTreeValue.h"

#include <cmath>

namespace
{
    std::optional<float> asFiniteNumber (const juce::var& value)
    {
        // Containers, binary data and void or undefined values carry no number.
        if (value.isVoid() || value.isUndefined() || value.isObject() || value.isArray() || value.isBinaryData())
            return std::nullopt;

        double number = 0.0;

        if (value.isString())
        {
            const auto text = value.toString().trim();

            // Text with any other character, such as "12 dB", is rejected before parsing.
            if (text.isEmpty() || !text.containsOnly ("0123456789+-.eE"))
                return std::nullopt;

            number = text.getDoubleValue();
        }
        else
        {
            number = (double) value;
        }

        // Rejects infinite or NaN results from either branch, so only finite values are returned.
        if (!std::isfinite (number))
            return std::nullopt;

        return (float) number;
    }
} // namespace

std::optional<float> readSlotTreeValue (const juce::ValueTree& tree, const juce::Identifier& parameterId)
{
    if (!tree.isValid())
        return std::nullopt;

    // A property that exists but holds no finite number does not end the search; the children are
    // still tried.
    if (tree.hasProperty (parameterId))
        if (auto number = asFiniteNumber (tree.getProperty (parameterId)))
            return number;

    // Children are searched in order, and the first one that yields a number wins.
    for (const auto& child : tree)
        if (auto number = readSlotTreeValue (child, parameterId))
            return number;

    return std::nullopt;
}
