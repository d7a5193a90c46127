#pragma once

#include <juce_graphics/juce_graphics.h>

/** The family name of the UI's main typeface, "Montserrat". */
const juce::String& getMontserratFamilyName();

/** Montserrat Medium at the given pixel height: almost all UI text. When the embedded
    typeface is missing, a plain font that names the family only. */
juce::Font makeMontserratFont (float height);

/** As makeMontserratFont; used where characters outside the typeface may appear (the preset
    popup's rows). The framework does not fall back to other fonts by itself, so the embedded
    typefaces do it: every maker's font draws a character Montserrat lacks with an installed
    font that has it (see FallbackTypeface). */
juce::Font makeMontserratFontWithFallback (float height);

/** Montserrat Bold at the given pixel height; a bold font naming the family when the
    embedded typeface is missing. */
juce::Font makeMontserratBoldFont (float height);
