#pragma once

#include <juce_graphics/juce_graphics.h>

/** The family name of the UI's main typeface, "Montserrat". */
const juce::String& getMontserratFamilyName();

/** Montserrat Medium at the given pixel height: almost all UI text. When the embedded
    typeface is missing, a plain font that names the family only. */
juce::Font makeMontserratFont (float height);

/** As makeMontserratFont; used where characters outside the typeface may appear (the preset
    popup's rows). The framework's text rendering here falls back to other installed fonts for
    missing characters by itself. */
juce::Font makeMontserratFontWithFallback (float height);

/** Montserrat Bold at the given pixel height; a bold font naming the family when the
    embedded typeface is missing. */
juce::Font makeMontserratBoldFont (float height);
