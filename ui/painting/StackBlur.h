#pragma once

#include <juce_graphics/juce_graphics.h>

/** In-place StackBlur of a whole image: every row left to right, then every column top to
    bottom, each byte of a pixel on its own (premultiplied ARGB as stored), with the edge
    pixels repeated beyond the edges. The radius is limited to 1..254; images of the wrong
    format or of zero size are left alone. */
void stackBlurARGB (juce::Image& image, int radius);
void stackBlurRGB (juce::Image& image, int radius);
void stackBlurSingleChannel (juce::Image& image, int radius);

/** The multiplier and shift of StackBlur's fixed-point division by the weight sum
    (radius + 1)^2, for radius 0..254. */
juce::uint32 getStackBlurMultiplier (int radius);
int getStackBlurShift (int radius);
