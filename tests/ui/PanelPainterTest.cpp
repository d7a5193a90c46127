/*
 * Tests paintPanel, which draws a rounded translucent card with outer and inner shadows, a
 * two-colour fill, an outline, a top sheen and a bottom shade. It also tests the shadow image
 * cache the painter draws through. paintOnto fills a software image with one background and paints
 * a panel over its full size, so pixels the card leaves alone still equal that background. Cache
 * tests compare getShadowCacheSize before and after painting, and compare the addresses of
 * returned references to show when requests share one image.
 */
#include "ui/painting/PanelPainter.h"
#include "ui/painting/ShadowImageCache.h"

#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // The image starts cleared, then is filled opaque, so any pixel the painter leaves untouched
    // equals the background exactly.
    juce::Image paintOnto (juce::Colour background, int w, int h, const PanelStyle& style)
    {
        juce::Image image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        paintPanel (g, { 0.0f, 0.0f, (float) w, (float) h }, style);
        return image;
    }
} // namespace

// Checks the default-constructed style's shadow geometry and transparent outer shadow, then the
// default panel's colours, then the popup style built from the colour passed in.
TEST (PanelStyles, FactoriesGiveTheDocumentedColours)
{
    const PanelStyle blank;
    EXPECT_EQ (blank.outerShadow.colour.getARGB(), 0u);
    EXPECT_EQ (blank.outerShadow.blurRadius, 52);
    EXPECT_EQ (blank.innerShadow.blurRadius, 28);
    EXPECT_EQ (blank.innerShadow.spread, 2.0f);
    EXPECT_EQ (blank.innerShadow.offsetY, 3.0f);
    EXPECT_EQ (blank.cornerRadius, 18.0f);

    const auto panel = getDefaultPanelStyle();
    EXPECT_EQ (panel.outerShadow.colour.getARGB(), 0x7A000000u);
    EXPECT_EQ (panel.innerShadow.colour.getARGB(), 0x3B000000u);
    EXPECT_EQ (panel.innerShadow.blurRadius, 32);
    EXPECT_EQ (panel.fillTop.getARGB(), 0xDE0F0F12u);
    EXPECT_EQ (panel.fillBottom.getARGB(), 0xD1030305u);
    EXPECT_EQ (panel.outline.getARGB(), 0x33FFFFFFu);
    EXPECT_EQ (panel.topSheen.getARGB(), 0x1AFFFFFFu);
    EXPECT_EQ (panel.bottomShade.getARGB(), 0x3D000000u);

    const auto popup = makePopupPanelStyle (juce::Colour::fromString ("FF4C4C4C"));
    EXPECT_EQ (popup.outerShadow.colour.getARGB(), 0x4C000000u);
    EXPECT_EQ (popup.outerShadow.blurRadius, 36);
    EXPECT_EQ (popup.innerShadow.colour.getARGB(), 0x246E6E6Eu);
    EXPECT_EQ (popup.fillTop.getARGB(), 0xE6646464u);
    EXPECT_EQ (popup.fillBottom.getARGB(), 0xD63D3D3Du);
    EXPECT_EQ (popup.outline.getARGB(), 0x2EFFFFFFu);
    EXPECT_EQ (popup.topSheen.getARGB(), 0x08FFFFFFu);
    EXPECT_EQ (popup.bottomShade.getARGB(), 0x2E000000u);
}

// A default style neither changes any pixel nor adds a shadow image to the cache.
TEST (PanelPainter, DefaultConstructedStylePaintsNothing)
{
    const auto before = getShadowCacheSize();
    const juce::Colour background (0xFF336699);
    const auto image = paintOnto (background, 120, 80, PanelStyle());

    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ (image.getPixelAt (x, y), background) << x << "," << y;

    EXPECT_EQ (getShadowCacheSize(), before);
}

// With a 12 px corner radius, the four corner pixels and (2, 2) lie outside the rounded card and
// keep the background.
TEST (PanelPainter, DrawsOnlyInsideTheRoundedCard)
{
    auto style = getDefaultPanelStyle();
    style.cornerRadius = 12.0f;
    const juce::Colour background (0xFFE0E0E0);
    const auto image = paintOnto (background, 200, 160, style);

    for (const auto& corner : { juce::Point<int> (0, 0), { 199, 0 }, { 0, 159 }, { 199, 159 }, { 2, 2 } })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y), background) << corner.toString();

    // Inside, the translucent dark fill darkens the light background.
    EXPECT_LT (image.getPixelAt (100, 80).getBrightness(), 0.3f);
    // The sheen lightens the top band compared with the middle; the shade darkens the bottom.
    EXPECT_GT (image.getPixelAt (100, 6).getBrightness(), image.getPixelAt (100, 76).getBrightness());
    // On a 160 px panel, row 152 falls in the bottom band and row 84 near the middle.
    EXPECT_LT (image.getPixelAt (100, 152).getBrightness(), image.getPixelAt (100, 84).getBrightness());
}

// The painter must restore clip and colour: the clip bounds match afterwards, and a later fill
// still uses the red set before.
TEST (PanelPainter, LeavesTheGraphicsStateAsItFoundIt)
{
    juce::Image image (juce::Image::ARGB, 50, 50, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::red);
    const auto clipBefore = g.getClipBounds();
    paintPanel (g, { 10.0f, 10.0f, 30.0f, 30.0f }, getDefaultPanelStyle());
    EXPECT_EQ (g.getClipBounds(), clipBefore);
    g.fillRect (0, 0, 5, 5);
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::red);
}

// Shadows are made transparent, and fill and outline are black with zero radius. Any red sheen or
// blue shade would then make red differ from blue, yet on a 2 px tall panel every pixel keeps them
// equal.
TEST (PanelPainter, ATwoPixelPanelGetsFillAndOutlineOnly)
{
    auto style = getDefaultPanelStyle();
    style.outerShadow.colour = style.innerShadow.colour = juce::Colour (0x00000000);
    style.topSheen = juce::Colours::red;
    style.bottomShade = juce::Colours::blue;
    style.cornerRadius = 0.0f;
    style.fillTop = style.fillBottom = juce::Colours::black;
    style.outline = juce::Colours::black;

    const auto image = paintOnto (juce::Colours::white, 40, 2, style);

    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 2; ++y)
        {
            const auto c = image.getPixelAt (x, y);
            ASSERT_EQ (c.getRed(), c.getBlue()) << "no sheen or shade at " << x << "," << y;
        }
}

// The first paint adds two entries, one per shadow. The same size again, even at a new position,
// adds none, while one pixel wider adds two more, so position is not part of the key.
TEST (ShadowCache, ReusesImagesPerKeyAndAddsOnePerShadowForANewSize)
{
    auto style = getDefaultPanelStyle();
    style.cornerRadius = 12.0f;
    juce::Image image (juce::Image::ARGB, 300, 200, true);

    const auto start = getShadowCacheSize();
    {
        juce::Graphics g (image);
        paintPanel (g, { 0.0f, 0.0f, 173.0f, 97.0f }, style);
    }
    EXPECT_EQ (getShadowCacheSize(), start + 2) << "outer and inner shadows are separate entries";

    {
        juce::Graphics g (image);
        paintPanel (g, { 0.0f, 0.0f, 173.0f, 97.0f }, style);
        paintPanel (g, { 20.0f, 30.0f, 173.0f, 97.0f }, style);
    }
    EXPECT_EQ (getShadowCacheSize(), start + 2) << "same size: looked up, not rendered";

    {
        juce::Graphics g (image);
        paintPanel (g, { 0.0f, 0.0f, 174.0f, 97.0f }, style);
    }
    EXPECT_EQ (getShadowCacheSize(), start + 4);

    // Corner radius is keyed to the hundredth: 12 and 12.004 share one image, while 12.01 gets its
    // own.
    const auto& a = getCachedShadowImage (40, 30, 12.0f, juce::Colours::black, 6);
    const auto& b = getCachedShadowImage (40, 30, 12.004f, juce::Colours::black, 6);
    EXPECT_EQ (&a, &b) << "corner radii that round to the same hundredth share one image";
    EXPECT_NE (&a, &getCachedShadowImage (40, 30, 12.01f, juce::Colours::black, 6));
}

TEST (ShadowCache, RadiusAndSizeAreRaisedToTheirMinimums)
{
    // Width 0 and height −5 are raised to 1 and blur 1 to 2, so the margin is 10 and the image 21
    // x 21. A 1 x 1 request with blur 2 then returns that same image.
    const auto& small = getCachedShadowImage (0, -5, 4.0f, juce::Colours::black, 1);
    EXPECT_EQ (small.getWidth(), 1 + 2 * 10) << "blur 1 is used as 2, margin 2 * 2 + 6";
    EXPECT_EQ (small.getHeight(), 1 + 2 * 10);
    EXPECT_EQ (&small, &getCachedShadowImage (1, 1, 4.0f, juce::Colours::black, 2));

    // Blur 300 gives a margin of 2 * 300 + 6 = 606 per side, so the image is 1216 wide.
    const auto big = renderShadowImage (4, 4, 0.0f, juce::Colours::black, 300);
    EXPECT_EQ (big.getWidth(), 4 + 2 * 606) << "the margin follows the requested radius";
}

TEST (ShadowCache, RenderedShadowIsTheBlurredShapeCentredInItsMargin)
{
    // Blur 4 gives a margin of 2 * 4 + 6 = 14, so the 20 x 10 shape starts at (14, 14).
    const auto image = renderShadowImage (20, 10, 0.0f, juce::Colours::black, 4);
    const int margin = 14;
    ASSERT_EQ (image.getWidth(), 20 + 2 * margin);

    // Symmetric about the shape's centre, densest in the middle, fading into the margin.
    const auto centre = image.getPixelAt (margin + 10, margin + 5).getAlpha();
    EXPECT_GT (centre, 200);
    // Column margin − 3 is the third column left of the shape, and margin + 22 the third right of
    // it, so the two pixels mirror each other.
    EXPECT_EQ (image.getPixelAt (margin - 3, margin + 5).getAlpha(), image.getPixelAt (margin + 20 + 2, margin + 5).getAlpha());
    EXPECT_LT (image.getPixelAt (margin, margin + 5).getAlpha(), centre);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
}

// The panel's centre (100, 80) moves down by offsetY 20. Row pairs 40 above and 39 below, and
// column pairs 50 left and 49 right, have pixel centres equally far from (100, 100).
TEST (PanelPainter, ShadowLandsOnThePanelGrownBySpreadAndMovedByOffset)
{
    // A lone shadow, no fill: drawn through drawPanelShadow without the card clip, it is
    // symmetric about the panel's centre moved down by offsetY.
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    {
        juce::Graphics g (image);
        drawPanelShadow (g, { 60.0f, 60.0f, 80.0f, 40.0f }, 6.0f, { juce::Colours::black, 10, 4.0f, 20.0f });
    }

    const int cx = 100, cy = 80 + 20;
    EXPECT_GT (image.getPixelAt (cx, cy).getAlpha(), 240);
    EXPECT_EQ (image.getPixelAt (cx, cy - 40).getAlpha(), image.getPixelAt (cx, cy + 39).getAlpha());
    EXPECT_EQ (image.getPixelAt (cx - 50, cy).getAlpha(), image.getPixelAt (cx + 49, cy).getAlpha());
}
