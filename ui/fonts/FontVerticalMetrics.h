#pragma once

#include <cstddef>
#include <optional>

/** The two sets of vertical metrics a TrueType font declares, in font units: the 'hhea' table's
    ascender and descender (descender negative), which FreeType and CoreText scale text by, and
    the 'OS/2' table's Windows ascent and descent (both positive), which GDI scales text by. */
struct FontVerticalMetrics
{
    int ascender = 0;
    int descender = 0;
    int winAscent = 0;
    int winDescent = 0;

    /** How much larger text comes out when scaled by the 'hhea' height instead of the Windows one. */
    float windowsToPortableScale() const;
    /** The ascent as a fraction of the 'hhea' height. */
    float portableAscent() const;
};

/** Reads the metrics from font file bytes; nothing when the bytes fail isPlausibleFontData, a
    table is missing or too short, or a height is not positive. */
std::optional<FontVerticalMetrics> readFontVerticalMetrics (const void* data, std::size_t size);
