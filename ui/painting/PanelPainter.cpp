/*
 * Paints a card-like panel in layers, all clipped to the rounded card: shadows, a vertical
 * gradient fill, a top sheen, a bottom shade and a thin outline. drawPanelShadow takes a
 * pre-blurred image from the shadow cache for the size grown by the spread.
 */
#include "ui/painting/PanelPainter.h"

#include "ui/painting/ShadowImageCache.h"

void drawPanelShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, const ShadowSpec& shadow)
{
    if (shadow.colour.getAlpha() == 0)
        return;

    // Blur is at least 2 and each image side at least 1 pixel, so the cache never gets an empty
    // request; bounds of 100 x 40 with spread 4 ask for a 108 x 48 shadow.
    const auto blur = juce::jmax (2, shadow.blurRadius);
    const auto margin = getShadowMargin (blur);
    const auto sw = juce::jmax (1, juce::roundToInt (juce::jmax (0.0f, bounds.getWidth() + 2.0f * shadow.spread)));
    const auto sh = juce::jmax (1, juce::roundToInt (juce::jmax (0.0f, bounds.getHeight() + 2.0f * shadow.spread)));

    const auto& image = getCachedShadowImage (sw, sh, cornerRadius, shadow.colour, blur);

    // The image is placed up and to the left of the grown box by getShadowMargin's margin, and
    // offsetY moves it vertically.
    const auto drawX = juce::roundToInt (bounds.getX() - shadow.spread) - margin;
    const auto drawY = juce::roundToInt (bounds.getY() - shadow.spread + shadow.offsetY) - margin;

    // The image carries the shadow's own colour, so it is drawn as it is rather than as a mask.
    if (image.isValid() && !g.isClipEmpty())
        g.drawImageAt (image, drawX, drawY, false);
}

void paintPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const PanelStyle& style)
{
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    juce::Path card;
    card.addRoundedRectangle (x, y, w, h, style.cornerRadius, style.cornerRadius, true, true, true, true);

    juce::Graphics::ScopedSaveState save (g);
    // Both shadows are drawn inside this clip, so only their parts over the card show.
    g.reduceClipRegion (card);

    drawPanelShadow (g, bounds, style.cornerRadius, style.outerShadow);
    drawPanelShadow (g, bounds, style.cornerRadius, style.innerShadow);

    g.setGradientFill (juce::ColourGradient (style.fillTop, x, y, style.fillBottom, x, y + h, false));
    g.fillRoundedRectangle (bounds, style.cornerRadius);

    // Sheen and shade sit 1.5 pixels inside the edge; for h = 100 the inner height is 97, the
    // sheen covers the top 46 pixels and the shade the bottom 52, starting 45 below iy.
    const auto ix = x + 1.5f;
    const auto iy = y + 1.5f;
    const auto iw = juce::jmax (0.0f, w - 3.0f);
    const auto ih = juce::jmax (0.0f, h - 3.0f);
    const auto cx = ix + iw * 0.5f;

    const auto sheenH = juce::jmin (ih, 0.46f * h);

    if (sheenH > 0.0f && iw > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (style.topSheen, cx, iy, style.topSheen.withAlpha ((juce::uint8) 0), cx, iy + sheenH, false));
        g.fillRect (juce::Rectangle<float> (ix, iy, iw, sheenH));
    }

    const auto shadeH = juce::jmin (ih, 0.52f * h);
    const auto shadeY = iy + ih - shadeH;

    if (shadeH > 0.0f && iw > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (style.bottomShade.withAlpha ((juce::uint8) 0), cx, shadeY, style.bottomShade, cx, shadeY + shadeH, false));
        g.fillRect (juce::Rectangle<float> (ix, shadeY, iw, shadeH));
    }

    g.setColour (style.outline);
    // The half-pixel inset centres a 1-pixel stroke on the card's outermost row of pixels.
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), style.cornerRadius, style.outlineWidth);
}
