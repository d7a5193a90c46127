/*
 * Picks a typeface in three tiers and stops at the first non-null one: the embedded match, then
 * Montserrat Medium, then frameworkChoice.
 */
#include "EmbeddedTypefaceChoice.h"
#include "ui/fonts/EmbeddedTypefaces.h"

juce::Typeface::Ptr embeddedTypefaceForFont (const juce::Font& font,
    const std::function<juce::Typeface::Ptr (const juce::Font&)>& frameworkChoice)
{
    if (auto chosen = chooseTypefaceForFont (font))
        return chosen;
    if (auto medium = getMontserratMediumTypeface())
        return medium;
    return frameworkChoice (font);
}
