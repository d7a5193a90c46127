/*
 * Strips the leading minus from text showing a negative zero, by scanning the characters after the
 * sign for any nonzero digit.
 */
#include "ui/components/RemoveNegativeZeroSign.h"

juce::String removeNegativeZeroSign (const juce::String& text)
{
    if (!text.startsWithChar ('-'))
        return text;

    bool sawZero = false;

    // Scanning stops at the first character that is neither a digit nor a separator, so "-0.0 dB"
    // stops at the space, while "-0.05" returns unchanged at the 5.
    for (auto p = text.getCharPointer() + 1; !p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == '0')
            sawZero = true;
        else if (c == '.' || c == ',')
            continue;
        else if (c >= '1' && c <= '9')
            return text;
        else
            break;
    }

    const auto rest = text.substring (1);
    return sawZero && rest.startsWithChar ('0') ? rest : text;
}
