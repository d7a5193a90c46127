#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>

/** The framework's binary wrapper around one XML element: "VC2!", the little-endian length of the
    text, the UTF-8 text on a single line and a zero byte. Host chunks and slot blobs arrive from
    outside, so reading refuses documents that the framework cannot handle safely: text that is
    not UTF-8, and whatever XmlInputGuard refuses with its limits for our documents. */
namespace BinaryXml
{
    /** The element held by the bytes, or null when they are not a wrapped, parseable document. */
    std::unique_ptr<juce::XmlElement> read (const void* data, size_t sizeInBytes);

    /** The UTF-8 text the bytes wrap, or nothing when they are no wrapper around valid UTF-8. */
    std::optional<std::string_view> unwrap (const void* data, size_t sizeInBytes);

    /** The element of UTF-8 text from outside; null when the guard refuses it or it does not parse. */
    std::unique_ptr<juce::XmlElement> parse (std::string_view utf8);

    /** The wrapped bytes of an element, as the framework's copyXmlToBinary writes them. */
    juce::MemoryBlock write (const juce::XmlElement& xml);
} // namespace BinaryXml
