#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <unordered_map>
#include <vector>

/** How a FallbackTypeface sizes its main face's glyphs and where it puts the baseline, relative
    to the font height; the defaults keep the face's own. */
struct MainFaceMetrics
{
    float glyphScale = 1.0f;
    /** Negative: the face's own ascent. */
    float ascent = -1.0f;
    /** Draws every glyph, fallback glyphs included, from its plain outline, as FreeType's faces
        are drawn, instead of letting the framework snap it to whole pixel rows. */
    bool plainOutlines = false;
};

/** Draws text with one main face under a family and style name of our choosing, and draws each
    character the main face lacks with the first fallback face that has it.

    The names are ours because the platforms name an in-memory font differently (Windows gives
    the full face name and no style), and fonts are compared and matched by name and style.
    Text the main face covers is laid out and drawn by the main face alone, exactly as a font
    built from the main face would draw it. The fallback faces are asked for only when a
    character is missing, once per typeface. */
class FallbackTypeface : public juce::Typeface
{
public:
    using FaceList = std::vector<juce::Typeface::Ptr>;

    FallbackTypeface (juce::Typeface::Ptr mainFace, const juce::String& family, const juce::String& style,
        std::function<FaceList()> fallbackFaces, MainFaceMetrics mainFaceMetrics = {});

    /** The face that draws the text the fallback faces are not needed for. */
    juce::Typeface::Ptr getMainFace() const { return mainFace; }

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override;
    bool isHinted() const override;

private:
    struct Run
    {
        int face;
        juce::String text;
    };

    /** 0 for the main face, i + 1 for fallback face i. */
    int faceIndexFor (juce::juce_wchar character);
    juce::Typeface* faceAt (int index);
    /** False when the main face covers the whole text; otherwise true, with the text cut into runs per face. */
    bool splitIntoRuns (const juce::String& text, std::vector<Run>& runs);
    /** The face and its own glyph number behind one of our glyph numbers. */
    juce::Typeface* decode (int glyphNumber, int& faceGlyph);
    float glyphScaleOf (const juce::Typeface* face) const;

    const juce::Typeface::Ptr mainFace;
    const MainFaceMetrics metrics;
    std::function<FaceList()> fallbackSource;
    FaceList fallbacks;
    bool fallbacksFetched = false;
    std::unordered_map<juce::juce_wchar, int> faceForCharacter;
    juce::CriticalSection lock;

    // No leak detector: the embedded typefaces are never deleted, on purpose.
    JUCE_DECLARE_NON_COPYABLE (FallbackTypeface)
};
