#pragma once

#include <juce_core/juce_core.h>

/** The framework's binary wrapper around one XML element: "VC2!", the little-endian length of the
    text, the UTF-8 text on a single line and a zero byte. Host chunks and slot blobs arrive from
    outside, so reading refuses documents that the framework cannot handle safely: text that is
    not UTF-8, and whatever XmlInputGuard refuses with its limits for our documents. */
namespace BinaryXml
{
    /** The element held by the bytes, or null when they are not a wrapped, parseable document. */
    std::unique_ptr<juce::XmlElement> read (const void* data, size_t sizeInBytes);

    /** The wrapped bytes of an element, as the framework's copyXmlToBinary writes them. */
    juce::MemoryBlock write (const juce::XmlElement& xml);
} // namespace BinaryXml
