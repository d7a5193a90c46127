#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

/** True when the bytes look like a complete TrueType or OpenType font: a known sfnt version,
    a table directory that lies inside the data, every table inside the data, the tables a
    font engine needs to lay out text, and a font header with its magic number. */
bool isPlausibleFontData (const void* data, std::size_t size) noexcept;

/** Creates a typeface from font file bytes, or returns null when the bytes fail
    isPlausibleFontData or the font engine cannot name the face. The framework's font
    engine is never handed bytes that failed the check. */
juce::Typeface::Ptr createTypefaceFromFontData (const void* data, std::size_t size);
