#include "GlyphCoverage.h"

namespace
{
    // No font maps this non-character, so every engine answers it with its missing glyph. (Not
    // U+FFFF: FreeType numbers glyphs by character, and 0xFFFF is GDI's missing-glyph mark.)
    constexpr juce::juce_wchar unmappedCharacter = 0xFFFE;

    // The glyph number Windows' GDI gives a character the face does not have.
    constexpr int markedMissingGlyph = 0xFFFF;

    struct GlyphShape
    {
        bool valid = false;
        juce::Path outline;
        float advance = 0.0f;
    };

    GlyphShape shapeOf (juce::Typeface& typeface, juce::juce_wchar character)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

        GlyphShape shape;
        if (glyphs.size() != 1 || glyphs[0] < 0 || glyphs[0] == markedMissingGlyph)
            return shape;

        shape.valid = typeface.getOutlineForGlyph (glyphs[0], shape.outline);
        shape.advance = offsets.size() > 1 ? offsets[1] : 0.0f;
        return shape;
    }
} // namespace

bool typefaceHasGlyph (juce::Typeface& typeface, juce::juce_wchar character)
{
    const auto shape = shapeOf (typeface, character);
    if (!shape.valid)
        return false;

    // FreeType hands back the face's missing glyph under the character's own number; only its
    // shape gives it away.
    const auto missing = shapeOf (typeface, unmappedCharacter);
    return !missing.valid || shape.outline != missing.outline || shape.advance != missing.advance;
}
