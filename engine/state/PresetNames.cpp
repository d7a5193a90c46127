#include "PresetNames.h"

#include <cstring>
#include <vector>

namespace
{
    bool isForbiddenNameCharacter (juce::juce_wchar c)
    {
        return c < 32 || (c < 128 && std::strchr ("\"*/:<>?\\|", (int) c) != nullptr);
    }

    bool isDotOrBlank (juce::juce_wchar c)
    {
        return c == '.' || juce::CharacterFunctions::isWhitespace (c);
    }

    juce::String dropTrailingDotsAndSpaces (const juce::String& text)
    {
        return text.trim().trimCharactersAtEnd (". ").trim();
    }

    /** The characters of a typed name with every forbidden one a space, every run of spaces one
        space, and no dots or blanks at either end: one pass, whatever the name's length. */
    juce::String cleanedCharacters (const juce::String& text)
    {
        std::vector<juce::juce_wchar> cleaned;
        cleaned.reserve ((size_t) text.length() + 1);

        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
        {
            const auto c = isForbiddenNameCharacter (*p) ? juce::juce_wchar (' ') : *p;

            if (c != ' ' || cleaned.empty() || cleaned.back() != ' ')
                cleaned.push_back (c);
        }

        auto end = cleaned.size();

        while (end > 0 && isDotOrBlank (cleaned[end - 1]))
            --end;

        // Leading dots are dropped too: a name starting with a dot would be a hidden file, which
        // the library never lists.
        size_t start = 0;

        while (start < end && isDotOrBlank (cleaned[start]))
            ++start;

        cleaned.resize (end);
        cleaned.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (cleaned.data() + start));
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

        text = cleanedCharacters (text);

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
