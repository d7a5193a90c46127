#pragma once

#include <juce_graphics/juce_graphics.h>

/** The four typefaces compiled into the module. Each is created from its embedded font
    bytes on first use, once per process, and kept until the process ends; a getter returns
    null for the rest of the process when its font could not be loaded. Each carries the family
    and style its font file declares on every platform, and draws characters its font lacks
    with an installed fallback font (a FallbackTypeface). */
juce::Typeface::Ptr getMontserratMediumTypeface();
juce::Typeface::Ptr getMontserratBoldTypeface();
juce::Typeface::Ptr getMontserratLightTypeface();
juce::Typeface::Ptr getJostBlackTypeface();

/** Creates all four typefaces if they do not exist yet (Medium, Light, Bold, Jost Black). */
void preloadTypefaces();

/** Maps a font to one of the embedded typefaces by its family name and style:
    "montserrat" + "light" -> Light, "montserrat" + bold -> Bold, "montserrat" -> Medium,
    "jost" -> Jost Black, anything else -> Medium (names compared case-insensitively).
    May return null when the chosen typeface failed to load. */
juce::Typeface::Ptr chooseTypefaceForFont (const juce::Font& font);
