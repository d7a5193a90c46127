/*
 * Shared painting helpers for the image generator: loading the four typefaces from font files,
 * building fonts, adding grain inside a path mask, rendering a turned metal disc pixel by pixel,
 * and outlining or drawing centred text. Both textures draw their randomness from one integer hash
 * keyed by pixel index or distance plus a seed, so a given seed gives identical output on every
 * run. textPath produces the outline that drawEmbossedText fills twice, once as an offset shadow.
 */
#include "PaintTools.h"

namespace imagegen
{
    namespace
    {
        // Returns null when the file cannot be read or holds fewer than 12 bytes, which lets
        // FontSet::loadFrom report the failure.
        juce::Typeface::Ptr loadTypeface (const juce::File& file)
        {
            juce::MemoryBlock data;
            if (!file.loadFileAsData (data) || data.getSize() < 12)
                return nullptr;
            return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        }

        // A small, stable hash so that textures are the same on every run and machine.
        float hashNoise (juce::uint32 x, juce::uint32 seed)
        {
            // Multiply and xor-shift mixing of the index and seed; all arithmetic wraps modulo
            // 2^32 because the values are unsigned.
            auto h = x * 0x9E3779B1u ^ (seed * 0x85EBCA77u);
            h ^= h >> 15;
            h *= 0x2C1B3C6Du;
            h ^= h >> 12;
            h *= 0x297A2D39u;
            h ^= h >> 15;
            // Keeps the low 24 bits and divides by their maximum, giving a value from 0 to 1
            // inclusive.
            return (float) (h & 0xFFFFFFu) / (float) 0xFFFFFFu;
        }
    } // namespace

    // Tries all four files even when an earlier one fails, and returns true only if every typeface
    // loaded.
    bool FontSet::loadFrom (const juce::File& folder)
    {
        medium = loadTypeface (folder.getChildFile ("MontserratMedium.ttf"));
        bold = loadTypeface (folder.getChildFile ("MontserratBold.ttf"));
        light = loadTypeface (folder.getChildFile ("MontserratLight.ttf"));
        jostBlack = loadTypeface (folder.getChildFile ("JostBlack.ttf"));
        return medium != nullptr && bold != nullptr && light != nullptr && jostBlack != nullptr;
    }

    // The tracking is passed as JUCE's extra kerning factor, a proportion of the font height added
    // between characters.
    juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, float tracking)
    {
        juce::Font font (typeface);
        font.setHeight (height);
        font.setExtraKerningFactor (tracking);
        return font;
    }

    // Rasterises the mask into a single-channel image of the same size, then visits each pixel:
    // the mask alpha scales a signed noise offset of at most plus or minus amount, which is added
    // equally to red, green and blue and clamped to 0..255 while alpha is kept. For example,
    // amount 0.04 at full coverage shifts each channel by at most about 10.
    void applyGrain (juce::Image& image, const juce::Path& maskInPixels, float amount, juce::uint32 seed)
    {
        const auto w = image.getWidth();
        const auto h = image.getHeight();
        juce::Image mask (juce::Image::SingleChannel, w, h, true);
        {
            juce::Graphics mg (mask);
            mg.setColour (juce::Colours::white);
            mg.fillPath (maskInPixels);
        }

        juce::Image::BitmapData maskData (mask, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const auto coverage = maskData.getPixelColour (x, y).getFloatAlpha();
                if (coverage <= 0.0f)
                    continue;

                // Noise is keyed by the linear pixel index, so the same seed on an image of
                // another width gives a different grain.
                const auto n = (hashNoise ((juce::uint32) (y * w + x), seed) - 0.5f) * 2.0f * amount * coverage;
                auto c = pixels.getPixelColour (x, y);
                // Fully transparent pixels are left untouched, so grain never adds colour outside
                // the painted area.
                if (c.getAlpha() == 0)
                    continue;

                auto adjust = [n] (juce::uint8 v)
                {
                    return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) v + n * 255.0f));
                };
                pixels.setPixelColour (x, y, juce::Colour (adjust (c.getRed()), adjust (c.getGreen()), adjust (c.getBlue()), c.getAlpha()));
            }
        }
    }

    // The image side is ceil(2r) + 4, so a radius of 30 gives 64 px with the disc centred at 32.
    // Each pixel's brightness factor combines dome shading, the two highlight fans, turning rings
    // and fine speckle, and multiplies the base colour's channels.
    juce::Image renderMetalDisc (float radiusPx, const MetalStyle& style)
    {
        const auto size = (int) std::ceil (radiusPx * 2.0f) + 4;
        const auto centre = (float) size * 0.5f;
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < size; ++y)
        {
            for (int x = 0; x < size; ++x)
            {
                const auto dx = (float) x + 0.5f - centre;
                const auto dy = (float) y + 0.5f - centre;
                const auto d = std::sqrt (dx * dx + dy * dy);
                // Antialiased edge: coverage falls linearly across the pixel that straddles the
                // radius, e.g. a pixel centre exactly at d = r gets 0.5.
                const auto coverage = juce::jlimit (0.0f, 1.0f, radiusPx - d + 0.5f);
                if (coverage <= 0.0f)
                    continue;

                // The fan term below peaks where theta equals the light angle and on the opposite
                // side; raising it to the sixth power narrows each peak.
                const auto theta = std::atan2 (dy, dx);
                const auto rel = d / radiusPx;

                // Circular brushing reflects the light in two opposite fans pointing at the light.
                const auto fan = std::pow (0.5f + 0.5f * std::cos (2.0f * (theta - style.highlightAngle)), 6.0f);
                // Keyed by distance in thirds of a pixel, so pixels at about the same radius share
                // one value and form concentric bands of plus or minus rings / 2.
                const auto ring = (hashNoise ((juce::uint32) (d * 3.0f), style.seed) - 0.5f) * style.rings;
                const auto speckle = (hashNoise ((juce::uint32) (y * size + x), style.seed + 7u) - 0.5f) * 0.03f;
                // Darkens quadratically from 1 at the centre to 1 - domeShade at the rim.
                const auto shade = 1.0f - style.domeShade * rel * rel;

                // The level can exceed 1 with a strong highlight; each channel is clamped to 255
                // separately.
                auto level = shade * (1.0f + style.highlight * fan) + ring + speckle;
                auto channel = [level] (juce::uint8 v)
                {
                    return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) v * level));
                };
                const auto c = style.base;
                pixels.setPixelColour (x, y, juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), coverage));
            }
        }

        return image;
    }

    // Lays the text out with its baseline at y = 0, then moves it so its bounding-box width is
    // centred on centre.x and the baseline sits half the estimated cap height (0.72 of the ascent)
    // below centre.y.
    juce::Path textPath (const juce::String& text, const juce::Font& font, juce::Point<float> centre)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        juce::Path path;
        glyphs.createPath (path);

        // Centre on the cap height so that all-caps labels sit visually centred.
        const auto width = glyphs.getBoundingBox (0, -1, true).getWidth();
        const auto capHeight = font.getAscent() * 0.72f;
        path.applyTransform (juce::AffineTransform::translation (centre.x - width * 0.5f, centre.y + capHeight * 0.5f));
        return path;
    }

    // The shadow is filled first, shifted 0.6 px down, and the text over it, so only a thin dark
    // fringe shows under each glyph's lower edge.
    void drawEmbossedText (juce::Graphics& g, const juce::String& text, const juce::Font& font,
        juce::Point<float> centre, juce::Colour colour, float shadowAlpha)
    {
        const auto path = textPath (text, font, centre);
        g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
        g.fillPath (path, juce::AffineTransform::translation (0.0f, 0.6f));
        g.setColour (colour);
        g.fillPath (path);
    }
} // namespace imagegen
