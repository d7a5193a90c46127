#pragma once

#include <juce_graphics/juce_graphics.h>

/** Width in whole pixels (rounded up) of the visible glyphs of text set on one line in font. */
int measureTextWidth (const juce::String& text, const juce::Font& font);
