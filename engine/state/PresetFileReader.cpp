#include "PresetFileReader.h"

#include <string_view>

namespace
{
    constexpr int maxElementDepth = 32;

    // The XML parser recurses once per nesting level and expands entities declared in a DOCTYPE
    // without limit, so a small hostile file could exhaust the stack or the memory. A preset is
    // two levels deep and has no DOCTYPE: refuse anything deeper than a generous limit and any
    // declaration. The markup characters are ASCII, so the UTF-8 bytes can be scanned directly.
    bool hasPresetShapedMarkup (std::string_view xml)
    {
        int depth = 0;
        size_t pos = 0;

        const auto skipPast = [&xml, &pos] (std::string_view terminator)
        {
            const auto end = xml.find (terminator, pos);

            if (end == std::string_view::npos)
                return false;

            pos = end + terminator.size();
            return true;
        };

        while ((pos = xml.find ('<', pos)) != std::string_view::npos)
        {
            const auto rest = xml.substr (pos);

            if (rest.starts_with ("<!--"))
            {
                if (!skipPast ("-->"))
                    return false;
            }
            else if (rest.starts_with ("<![CDATA["))
            {
                if (!skipPast ("]]>"))
                    return false;
            }
            else if (rest.starts_with ("<!"))
            {
                return false;
            }
            else if (rest.starts_with ("<?"))
            {
                if (!skipPast ("?>"))
                    return false;
            }
            else if (rest.starts_with ("</"))
            {
                --depth;

                if (!skipPast (">"))
                    return false;
            }
            else
            {
                // A start tag ends at the first '>' outside a quoted attribute value.
                char quote = 0;
                size_t i = pos + 1;

                for (; i < xml.size(); ++i)
                {
                    const auto c = xml[i];

                    if (quote != 0)
                        quote = (c == quote) ? 0 : quote;
                    else if (c == '"' || c == '\'')
                        quote = c;
                    else if (c == '>')
                        break;
                }

                if (i >= xml.size())
                    return false;

                if (xml[i - 1] != '/' && ++depth > maxElementDepth)
                    return false;

                pos = i + 1;
            }
        }

        return true;
    }
} // namespace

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

        if (!hasPresetShapedMarkup ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }))
            return {};

        return juce::XmlDocument::parse (text);
    }
} // namespace PresetFileReader
