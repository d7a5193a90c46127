#pragma once

#include <juce_graphics/juce_graphics.h>

/** Typefaces, texture and metal helpers shared by the image painters. */
namespace imagegen
{
    /** The four embedded typefaces, loaded from the committed font files. */
    struct FontSet
    {
        juce::Typeface::Ptr medium, bold, light, jostBlack;

        /** Loads the fonts from a folder; false when one of them is missing. */
        bool loadFrom (const juce::File& folder);
    };

    /** A font of the given typeface, height and letter spacing (a fraction of the height). */
    juce::Font makeFont (const juce::Typeface::Ptr& typeface, float height, float tracking = 0.0f);

    /** Adds monochrome grain to the pixels of an image inside a mask path (image pixel coordinates). */
    void applyGrain (juce::Image& image, const juce::Path& maskInPixels, float amount, juce::uint32 seed);

    /** Looks of a lathe-turned metal disc seen from above. */
    struct MetalStyle
    {
        juce::Colour base { 0xFFB9BCC0 };
        float highlight = 0.35f; // strength of the two brushed highlights
        float highlightAngle = -0.9f; // radians, screen angle of the light
        float domeShade = 0.25f; // darkening towards the rim
        float rings = 0.05f; // strength of the turning rings
        juce::uint32 seed = 1;
    };

    /** Renders a turned metal disc of the given radius (pixels) into a square image with 2 px margin. */
    juce::Image renderMetalDisc (float radiusPx, const MetalStyle& style);

    /** Draws a text line centred on a point with a soft engraved look: a dark offset below, then the text. */
    void drawEmbossedText (juce::Graphics& g, const juce::String& text, const juce::Font& font,
        juce::Point<float> centre, juce::Colour colour, float shadowAlpha = 0.35f);

    /** The outline of a text line centred on a point. */
    juce::Path textPath (const juce::String& text, const juce::Font& font, juce::Point<float> centre);
} // namespace imagegen
