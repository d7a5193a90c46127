/*
 * Writes a slot's 13 normalised baseline values as comma-separated text and reads them back,
 * clamping what it reads.
 */
#include "BaselineText.h"

#include <cmath>

juce::String formatBaselineText (const SlotBaseline& values)
{
    juce::StringArray texts;

    for (auto value : values)
        texts.add (juce::String ((double) value, 9));

    return texts.joinIntoString (",");
}

SlotBaseline parseBaselineText (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, ",", "");

    SlotBaseline values {};

    for (size_t i = 0; i < values.size() && (int) i < tokens.size(); ++i)
        values[i] = sanitiseBaselineValue (tokens[(int) i].getFloatValue());

    return values;
}

float sanitiseBaselineValue (float value) noexcept
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}
