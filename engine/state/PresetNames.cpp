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

    bool isAsciiLetter (juce::juce_wchar c, char lowerCase)
    {
        return c == (juce::juce_wchar) lowerCase || c == (juce::juce_wchar) (lowerCase - 'a' + 'A');
    }

    bool endsWithPresetExtension (const std::vector<juce::juce_wchar>& chars, size_t end)
    {
        return end >= 4 && chars[end - 4] == '.' && isAsciiLetter (chars[end - 3], 'z') && isAsciiLetter (chars[end - 2], 'e')
               && isAsciiLetter (chars[end - 1], 'l');
    }

    /** Where a name ends once dots and blanks, and ".zel" in any letter case, are dropped from its
        end until it ends in neither. A name left ending in ".zel" would be saved as
        "<name>.zel.zel", which the library lists and loads under another preset's key. */
    size_t endWithoutExtensionsDotsAndBlanks (const std::vector<juce::juce_wchar>& chars, size_t end)
    {
        for (;;)
        {
            while (end > 0 && isDotOrBlank (chars[end - 1]))
                --end;

            if (!endsWithPresetExtension (chars, end))
                return end;

            end -= 4;
        }
    }

    juce::String fromCodePoints (std::vector<juce::juce_wchar> chars, size_t start, size_t end)
    {
        chars.resize (end);
        chars.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (chars.data() + start));
    }

    juce::String dropExtensionsDotsAndBlanks (const juce::String& text)
    {
        std::vector<juce::juce_wchar> chars;
        chars.reserve ((size_t) text.length());

        for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
            chars.push_back (*p);

        return fromCodePoints (chars, 0, endWithoutExtensionsDotsAndBlanks (chars, chars.size()));
    }

    /** The characters of a typed name with every forbidden one a space, every run of spaces one
        space, no dots or blanks at either end and no ".zel" at its end: one pass, whatever the
        name's length. */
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

        const auto end = endWithoutExtensionsDotsAndBlanks (cleaned, cleaned.size());

        // Leading dots are dropped too: a name starting with a dot would be a hidden file, which
        // the library never lists.
        size_t start = 0;

        while (start < end && isDotOrBlank (cleaned[start]))
            ++start;

        return fromCodePoints (std::move (cleaned), start, end);
    }

    bool isInvalidName (const juce::String& text)
    {
        return text.isEmpty() || text == "." || text == "..";
    }

    /** Why a cleaned name cannot be saved, or an empty text when it can. */
    juce::String refusalOf (const juce::String& text)
    {
        if (isInvalidName (text))
            return "Preset name is invalid.";

        if (PresetNames::isReservedWindowsName (text.toUpperCase()))
            return "Preset name is reserved on Windows.";

        return {};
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
        auto text = cleanedCharacters (input);

        if (error = refusalOf (text); error.isNotEmpty())
            return {};

        if (text.length() > maxNameCharacters)
            text = text.substring (0, maxNameCharacters).trim();

        while (utf8Bytes (text) > maxNameBytes)
            text = text.dropLastCharacters (1);

        // Cutting can leave dots or ".zel" at the end, and what remains is checked again as a
        // whole: "CON" followed by 61 dots and a letter is cut to a reserved name.
        text = dropExtensionsDotsAndBlanks (text);

        if (error = refusalOf (text); error.isNotEmpty())
            return {};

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

    juce::String folderSpelling (const juce::String& fileName, const juce::StringArray& namesInFolder)
    {
        if (namesInFolder.contains (fileName))
            return fileName;

        const auto index = namesInFolder.indexOf (fileName, true);
        return index >= 0 ? namesInFolder[index] : fileName;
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
