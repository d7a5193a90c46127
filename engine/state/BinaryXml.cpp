#include "BinaryXml.h"

#include "XmlInputGuard.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace BinaryXml
{
    namespace
    {
        constexpr juce::uint32 magic = 0x21324356; // "VC2!"
        constexpr size_t headerBytes = 8;
    } // namespace

    std::optional<std::string_view> unwrap (const void* data, size_t sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= headerBytes || sizeInBytes > (size_t) std::numeric_limits<int>::max())
            return {};

        const auto* bytes = static_cast<const char*> (data);

        if (juce::ByteOrder::littleEndianInt (bytes) != magic)
            return {};

        // The framework reads the length as a signed number and needs it positive.
        const auto declaredLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

        if (declaredLength <= 0)
            return {};

        const auto textBytes = std::min (sizeInBytes - headerBytes, (size_t) declaredLength);

        // The framework's string walking trusts UTF-8 lead bytes and steps over a terminator that
        // a malformed sequence hides, so text that is not UTF-8 never becomes a String.
        if (!juce::CharPointer_UTF8::isValidString (bytes + headerBytes, (int) textBytes))
            return {};

        return std::string_view (bytes + headerBytes, textBytes);
    }

    std::unique_ptr<juce::XmlElement> parse (std::string_view utf8)
    {
        if (utf8.empty() || !XmlInputGuard::isSafeToParse (utf8, XmlInputGuard::documentLimits))
            return {};

        return juce::parseXML (juce::String::fromUTF8 (utf8.data(), (int) utf8.size()));
    }

    std::unique_ptr<juce::XmlElement> read (const void* data, size_t sizeInBytes)
    {
        const auto text = unwrap (data, sizeInBytes);
        return text.has_value() ? parse (*text) : nullptr;
    }

    juce::MemoryBlock write (const juce::XmlElement& xml)
    {
        juce::MemoryBlock out;
        juce::AudioProcessor::copyXmlToBinary (xml, out);
        return out;
    }
} // namespace BinaryXml
