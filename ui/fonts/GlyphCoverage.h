#pragma once

#include <juce_graphics/juce_graphics.h>

/** True when the typeface draws the character with a glyph of its own, false when it would draw
    its "missing character" glyph (usually a box) instead. Works with every platform's font
    engine: some mark missing characters, others quietly map them to the face's first glyph. */
bool typefaceHasGlyph (juce::Typeface& typeface, juce::juce_wchar character);
