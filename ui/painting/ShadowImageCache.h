#pragma once

#include <juce_graphics/juce_graphics.h>

#include <tuple>

/** Identifies one rendered shadow image. */
struct ShadowCacheKey
{
    int width = 1;
    int height = 1;
    int cornerHundredths = 0;
    int blurRadius = 2;
    int argb = 0;

    bool operator<(const ShadowCacheKey& other) const noexcept
    {
        return std::tie (width, height, cornerHundredths, blurRadius, argb)
               < std::tie (other.width, other.height, other.cornerHundredths, other.blurRadius, other.argb);
    }
};

/** The margin around a shadow shape that leaves room for its blur. */
int getShadowMargin (int blurRadius);

/** A new image of the rounded rectangle width x height in colour, with a margin of
    getShadowMargin (blurRadius) on every side, blurred by blurRadius (limited to 2..254). */
juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

/** The blurred shadow image for these values, rendered on first request and kept for the rest
    of the process (shared by every plug-in instance). Message thread only. */
const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

/** How many images the shadow cache holds. */
size_t getShadowCacheSize();
