#include "PresetNames.h"

namespace
{
    bool isForbiddenNameCharacter (juce::juce_wchar c)
    {
        return c < 32 || juce::String ("\"*/:<>?\\|").containsChar (c);
    }

    juce::String dropTrailingDotsAndSpaces (juce::String text)
    {
        text = text.trim();

        while (text.isNotEmpty() && (text.getLastCharacter() == '.' || text.getLastCharacter() == ' '))
            text = text.dropLastCharacters (1);

        return text.trim();
    }

    bool isInvalidName (const juce::String& text)
    {
        return text.isEmpty() || text == "." || text == "..";
    }

    // Reads a number the way atoi does: leading blanks, an optional sign, then digits up to the
    // first non-digit; none gives 0. Large values saturate instead of overflowing.
    long long readLeadingInteger (juce::String::CharPointerType p)
    {
        while (*p == ' ' || (*p >= 9 && *p <= 13))
            ++p;

        bool negative = false;

        if (*p == '+' || *p == '-')
            negative = (*p++ == '-');

        long long value = 0;

        for (; *p >= '0' && *p <= '9'; ++p)
            value = std::min (value * 10 + (*p - '0'), 1000000000LL);

        return negative ? -value : value;
    }

    int utf8Bytes (const juce::String& text)
    {
        return (int) text.getNumBytesAsUTF8();
    }
} // namespace

namespace PresetNames
{
    juce::String sanitisePresetName (const juce::String& input, juce::String& error)
    {
        error.clear();
        auto text = input.trim();

        if (text.endsWithIgnoreCase (".zel"))
            text = text.dropLastCharacters (4);

        juce::String cleaned;

        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
            cleaned += isForbiddenNameCharacter (*p) ? juce::juce_wchar (' ') : *p;

        while (cleaned.contains ("  "))
            cleaned = cleaned.replace ("  ", " ");

        // Leading dots are dropped too: a name starting with a dot would be a hidden file, which
        // the library never lists.
        text = dropTrailingDotsAndSpaces (cleaned).trimCharactersAtStart (". ");

        if (isInvalidName (text))
        {
            error = "Preset name is invalid.";
            return {};
        }

        if (isReservedWindowsName (text.toUpperCase()))
        {
            error = "Preset name is reserved on Windows.";
            return {};
        }

        if (text.length() > maxNameCharacters)
            text = text.substring (0, maxNameCharacters).trim();

        while (utf8Bytes (text) > maxNameBytes)
            text = text.dropLastCharacters (1);

        text = dropTrailingDotsAndSpaces (text);

        if (isInvalidName (text))
        {
            error = "Preset name is invalid.";
            return {};
        }

        return text;
    }

    bool isReservedWindowsName (const juce::String& upperCaseName)
    {
        if (upperCaseName == "CON" || upperCaseName == "PRN" || upperCaseName == "AUX" || upperCaseName == "NUL")
            return true;

        if (upperCaseName.startsWith ("COM") || upperCaseName.startsWith ("LPT"))
        {
            const auto number = readLeadingInteger ((upperCaseName.getCharPointer() + 3));
            return number >= 1 && number <= 9;
        }

        return false;
    }

    bool isContainedRelativePath (const juce::String& relativePath)
    {
        if (relativePath.isEmpty() || relativePath.startsWithChar ('/') || relativePath.startsWithChar ('\\')
            || relativePath.startsWithChar ('~'))
            return false;

        for (const auto& component : juce::StringArray::fromTokens (relativePath.replaceCharacter ('\\', '/'), "/", {}))
        {
            if (component.trimCharactersAtEnd (". ").isEmpty())
                return false;

#if JUCE_WINDOWS
            // A drive letter or an alternate data stream.
            if (component.containsChar (':'))
                return false;
#endif
        }

        return true;
    }
} // namespace PresetNames
