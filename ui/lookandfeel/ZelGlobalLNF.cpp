/*
 * Routes font lookups through embeddedTypefaceForFont and leaves the V4 base lookup as the last
 * resort.
 */
#include "ZelGlobalLNF.h"
#include "EmbeddedTypefaceChoice.h"

juce::Typeface::Ptr ZelGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    return embeddedTypefaceForFont (font, [this] (const juce::Font& f)
        { return LookAndFeel_V4::getTypefaceForFont (f); });
}
