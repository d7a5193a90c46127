/*
 * Paints a transparent 2330 x 2320 image of translucent blue guide lines: a 1 px line every 32 px,
 * and a thicker, more opaque 2 px line wherever the position is a multiple of 256.
 */
#include "GridPainter.h"

namespace imagegen
{
    juce::Image paintLayoutGrid()
    {
        constexpr int width = 2330;
        constexpr int height = 2320;
        constexpr int minor = 32;
        constexpr int major = 256;
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);

        // Lines start at 0, so 0, 256, 512 and so on are majors; the last column drawn is at 2304.
        for (int x = 0; x < width; x += minor)
        {
            g.setColour (x % major == 0 ? juce::Colour (0x9000A0FF) : juce::Colour (0x4000A0FF));
            g.fillRect (x, 0, x % major == 0 ? 2 : 1, height);
        }

        for (int y = 0; y < height; y += minor)
        {
            g.setColour (y % major == 0 ? juce::Colour (0x9000A0FF) : juce::Colour (0x4000A0FF));
            g.fillRect (0, y, width, y % major == 0 ? 2 : 1);
        }

        return image;
    }
} // namespace imagegen
