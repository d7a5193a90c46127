/*
 * Converts an A/B slot's parameter tree to and from the framework's binary XML. Every reader goes
 * through toTreeOfAnyType, which refuses empty or oversized blobs before any parsing starts;
 * toTree then adds the exact type check.
 */
#include "SlotBlob.h"

#include "BinaryXml.h"

namespace SlotBlob
{
    juce::ValueTree toTreeOfAnyType (const juce::MemoryBlock& blob)
    {
        // An empty blob, or one over maxBytes, gives an invalid tree without being parsed.
        if (blob.isEmpty() || blob.getSize() > maxBytes)
            return {};

        if (auto xml = BinaryXml::read (blob.getData(), blob.getSize()))
            return juce::ValueTree::fromXml (*xml);

        return {};
    }

    juce::ValueTree toTree (const juce::MemoryBlock& blob, const juce::Identifier& type)
    {
        auto tree = toTreeOfAnyType (blob);
        return tree.isValid() && tree.getType() == type ? tree : juce::ValueTree {};
    }

    bool isValid (const juce::MemoryBlock& blob, const juce::Identifier& type)
    {
        return toTree (blob, type).isValid();
    }

    juce::MemoryBlock fromTree (const juce::ValueTree& tree)
    {
        if (!tree.isValid())
            return {};

        // A null from createXml yields an empty blob.
        if (auto xml = tree.createXml())
            return BinaryXml::write (*xml);

        return {};
    }
} // namespace SlotBlob
