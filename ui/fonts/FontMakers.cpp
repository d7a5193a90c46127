/*
 * Builds the UI's Montserrat fonts at a pixel height from the embedded typefaces, calling
 * preloadTypefaces before each lookup; the fallback maker returns exactly what makeMontserratFont
 * does.
 */
#include "FontMakers.h"
#include "EmbeddedTypefaces.h"

namespace
{
    juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, int styleFlags)
    {
        // Without a typeface the font only names the family, and styleFlags choose plain or bold.
        if (typeface == nullptr)
            return juce::Font (getMontserratFamilyName(), height, styleFlags);

        // A font built from the typeface takes the typeface's own family and style names.
        juce::Font font (typeface);
        font.setHeight (height);
        return font;
    }
} // namespace

const juce::String& getMontserratFamilyName()
{
    static const juce::String name ("Montserrat");
    return name;
}

juce::Font makeMontserratFont (float height)
{
    preloadTypefaces();
    return makeFont (getMontserratMediumTypeface(), height, juce::Font::plain);
}

juce::Font makeMontserratFontWithFallback (float height)
{
    return makeMontserratFont (height);
}

juce::Font makeMontserratBoldFont (float height)
{
    preloadTypefaces();
    return makeFont (getMontserratBoldTypeface(), height, juce::Font::bold);
}
