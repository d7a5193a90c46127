#pragma once

#include <juce_graphics/juce_graphics.h>

namespace ImageProbes
{
    /** How many pixels of area in image are brighter than brightness (0..1, perceived). */
    inline int countPixelsBrighterThan (const juce::Image& image, juce::Rectangle<int> area, float brightness)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getPerceivedBrightness() > brightness ? 1 : 0;

        return count;
    }
} // namespace ImageProbes
