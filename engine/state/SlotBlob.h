#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The stored form of one A/B slot: a parameter tree as the framework's binary XML. */
namespace SlotBlob
{
    inline constexpr size_t maxBytes = 0x100000;

    /** The blob's tree, or an invalid tree unless the blob has 1 to maxBytes bytes, parses and
        holds a tree whose type is exactly `type`. */
    juce::ValueTree toTree (const juce::MemoryBlock& blob, const juce::Identifier& type);

    /** True exactly when toTree gives a valid tree. */
    bool isValid (const juce::MemoryBlock& blob, const juce::Identifier& type);

    /** The blob's tree whatever its type, or an invalid tree when it does not parse. */
    juce::ValueTree toTreeOfAnyType (const juce::MemoryBlock& blob);

    /** The binary form of a tree; empty for an invalid tree. */
    juce::MemoryBlock fromTree (const juce::ValueTree& tree);
} // namespace SlotBlob
