#include "PresetFileReader.h"

#include "XmlInputGuard.h"

namespace PresetFileReader
{
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file, juce::int64 maxBytes)
    {
        if (file == juce::File() || !file.existsAsFile())
            return {};

        const auto size = file.getSize();

        if (size <= 0 || size > maxBytes)
            return {};

        juce::FileInputStream stream (file);

        if (stream.failedToOpen())
            return {};

        // Read at most one byte past the limit, in case the file grew after its size was taken.
        juce::MemoryBlock bytes;
        stream.readIntoMemoryBlock (bytes, (juce::pointer_sized_int) (maxBytes + 1));

        if (bytes.isEmpty() || (juce::int64) bytes.getSize() > maxBytes)
            return {};

        // Decodes UTF-8 or UTF-16, with or without a byte-order mark.
        const auto text = juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());

        if (!XmlInputGuard::isSafeToParse ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }, XmlInputGuard::documentLimits))
            return {};

        return juce::XmlDocument::parse (text);
    }
} // namespace PresetFileReader
