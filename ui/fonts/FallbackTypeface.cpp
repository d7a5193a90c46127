/*
 * Wraps one main typeface and a fallback list fetched lazily, so each character is drawn by a face
 * that has it. A character maps to a face index, 0 for the main face or i + 1 for fallback i, and
 * the result is cached under a lock. Strings are split into runs of one face, then measured and
 * positioned run by run. Each glyph number carries its face index above bit 22, so outline and
 * edge-table calls can route it back. Only the main face's glyphs are scaled by glyphScale, and
 * its ascent may be overridden.
 */
#include "FallbackTypeface.h"
#include "GlyphCoverage.h"

namespace
{
    // Our glyph numbers carry the face in the bits above the face's own glyph number (FreeType
    // numbers glyphs by code point, at most 0x10FFFF; GDI by glyph index, at most 0xFFFF).
    constexpr int faceShift = 22;
    // The low 22 bits (up to 0x3FFFFF) hold the face's own glyph number, which covers 0x10FFFF.
    constexpr int faceGlyphMask = (1 << faceShift) - 1;
    constexpr int mainFaceIndex = 0;
} // namespace

FallbackTypeface::FallbackTypeface (juce::Typeface::Ptr face, const juce::String& family, const juce::String& styleName,
    std::function<FaceList()> fallbackFaces, MainFaceMetrics mainFaceMetrics)
    : juce::Typeface (family, styleName)
    , mainFace (std::move (face))
    , metrics (mainFaceMetrics)
    , fallbackSource (std::move (fallbackFaces))
{
    jassert (mainFace != nullptr);
}

// A negative ascent means no override; with an override, ascent and descent sum to 1.
float FallbackTypeface::getAscent() const { return metrics.ascent >= 0.0f ? metrics.ascent : mainFace->getAscent(); }
float FallbackTypeface::getDescent() const { return metrics.ascent >= 0.0f ? 1.0f - metrics.ascent : mainFace->getDescent(); }
// Scaled like the glyphs, so the point size matches what is drawn.
float FallbackTypeface::getHeightToPointsFactor() const { return mainFace->getHeightToPointsFactor() * metrics.glyphScale; }
bool FallbackTypeface::isHinted() const { return mainFace->isHinted(); }

float FallbackTypeface::glyphScaleOf (const juce::Typeface* face) const
{
    return face == mainFace.get() ? metrics.glyphScale : 1.0f;
}

int FallbackTypeface::faceIndexFor (juce::juce_wchar character)
{
    // ASCII stays with the main face: every face we wrap has it, and it is most of all text.
    if (character < 0x80)
        return mainFaceIndex;

    // The lock guards the character cache and the fallback list.
    const juce::ScopedLock sl (lock);

    if (const auto known = faceForCharacter.find (character); known != faceForCharacter.end())
        return known->second;

    auto chosen = mainFaceIndex;

    if (!typefaceHasGlyph (*mainFace, character))
    {
        // Fetched once, at the first non-ASCII character the main face lacks; the flag is set
        // first, so an empty result is never retried.
        if (!fallbacksFetched)
        {
            fallbacksFetched = true;
            if (fallbackSource)
                fallbacks = fallbackSource();
        }

        // The first fallback in list order wins; if none has the glyph, the main face stays
        // chosen.
        for (size_t i = 0; i < fallbacks.size(); ++i)
        {
            if (fallbacks[i] != nullptr && typefaceHasGlyph (*fallbacks[i], character))
            {
                chosen = (int) i + 1;
                break;
            }
        }
    }

    // Misses are cached too, so each character is checked only once.
    faceForCharacter[character] = chosen;
    return chosen;
}

juce::Typeface* FallbackTypeface::faceAt (int index)
{
    if (index == mainFaceIndex)
        return mainFace.get();

    const juce::ScopedLock sl (lock);
    // Index i maps to fallbacks[i - 1]; with two fallbacks, index 2 gives fallbacks[1] and index 3
    // gives null.
    return juce::isPositiveAndNotGreaterThan (index, (int) fallbacks.size()) ? fallbacks[(size_t) index - 1].get() : nullptr;
}

// Returns false with runs empty when every character maps to the main face, so callers take the
// single-face path.
bool FallbackTypeface::splitIntoRuns (const juce::String& text, std::vector<Run>& runs)
{
    auto start = text.getCharPointer();
    auto runFace = mainFaceIndex;
    auto needsFallback = false;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        auto here = p;
        const auto face = faceIndexFor (p.getAndAdvance());
        needsFallback = needsFallback || face != mainFaceIndex;

        // The check on start stops the first character from flushing an empty run. For "aé" with é
        // in fallback 1, reaching é pushes {0, "a"}, and the end pushes {1, "é"}.
        if (face != runFace && here != start)
        {
            runs.push_back ({ runFace, juce::String (start, here) });
            start = here;
        }
        runFace = face;
    }

    if (!needsFallback)
        return false;

    if (!start.isEmpty())
        runs.push_back ({ runFace, juce::String (start) });
    return true;
}

juce::Typeface* FallbackTypeface::decode (int glyphNumber, int& faceGlyph)
{
    // Negative glyph numbers are never tagged and always go to the main face unchanged.
    if (glyphNumber < 0)
    {
        faceGlyph = glyphNumber;
        return mainFace.get();
    }

    faceGlyph = glyphNumber & faceGlyphMask;
    return faceAt (glyphNumber >> faceShift);
}

float FallbackTypeface::getStringWidth (const juce::String& text)
{
    std::vector<Run> runs;
    // Single-face path: only the main face's width needs scaling.
    if (!splitIntoRuns (text, runs))
        return mainFace->getStringWidth (text) * metrics.glyphScale;

    float width = 0.0f;
    for (const auto& run : runs)
        if (auto* face = faceAt (run.face))
            width += face->getStringWidth (run.text) * glyphScaleOf (face);
    return width;
}

void FallbackTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets)
{
    std::vector<Run> runs;
    if (!splitIntoRuns (text, runs))
    {
        // Only the offsets this call appends are scaled; the caller's array may already hold
        // entries.
        const auto firstOffset = xOffsets.size();
        mainFace->getGlyphPositions (text, glyphs, xOffsets);

        if (metrics.glyphScale != 1.0f)
            for (int i = firstOffset; i < xOffsets.size(); ++i)
                xOffsets.getReference (i) *= metrics.glyphScale;
        return;
    }

    // One leading zero offset for the whole string; each run's own leading zero is skipped by
    // reading from i + 1.
    xOffsets.add (0.0f);
    float x = 0.0f;

    for (const auto& run : runs)
    {
        auto* face = faceAt (run.face);
        if (face == nullptr)
            continue;

        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        face->getGlyphPositions (run.text, runGlyphs, runOffsets);
        const auto scale = glyphScaleOf (face);

        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            const auto glyph = runGlyphs[i];
            // Negative glyphs stay untagged so that decode hands them to the main face.
            const auto outOfRange = glyph < 0 || glyph > faceGlyphMask;
            glyphs.add (outOfRange ? glyph : (glyph | (run.face << faceShift)));
            // runOffsets[i + 1] is the end of glyph i within the run, shifted by x, where the run
            // starts.
            xOffsets.add (x + runOffsets[i + 1] * scale);
        }

        // Advances by the run's total scaled width, its last offset.
        x += runOffsets.isEmpty() ? 0.0f : runOffsets.getLast() * scale;
    }
}

bool FallbackTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    int faceGlyph = 0;
    auto* face = decode (glyphNumber, faceGlyph);
    if (face == nullptr || !face->getOutlineForGlyph (faceGlyph, path))
        return false;

    // Only the main face's outlines are scaled.
    if (const auto scale = glyphScaleOf (face); scale != 1.0f)
        path.applyTransform (juce::AffineTransform::scale (scale));
    return true;
}

juce::EdgeTable* FallbackTypeface::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight)
{
    int faceGlyph = 0;
    auto* face = decode (glyphNumber, faceGlyph);
    if (face == nullptr)
        return nullptr;

    // Fast path: an unscaled face without plainOutlines uses its own edge table; all other cases
    // are built from the outline.
    if (!metrics.plainOutlines && glyphScaleOf (face) == 1.0f)
        return face->getEdgeTableForGlyph (faceGlyph, transform, fontHeight);

    juce::Path outline;
    if (!getOutlineForGlyph (glyphNumber, outline) || outline.isEmpty())
        return nullptr;
    // The bounds cover the transformed outline rounded out to whole pixels, plus one pixel on each
    // side horizontally.
    return new juce::EdgeTable (outline.getBoundsTransformed (transform).getSmallestIntegerContainer().expanded (1, 0), outline, transform);
}
