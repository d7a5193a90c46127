#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** The typeface the system's look-and-feels give a font: the embedded one chosen by name and
    style, else Montserrat Medium, else (no embedded typeface loaded at all) the framework's
    own choice, so a look-and-feel never answers with null. */
juce::Typeface::Ptr embeddedTypefaceForFont (const juce::Font& font,
    const std::function<juce::Typeface::Ptr (const juce::Font&)>& frameworkChoice);
