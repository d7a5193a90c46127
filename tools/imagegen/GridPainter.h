#pragma once

#include <juce_graphics/juce_graphics.h>

namespace imagegen
{
    /** 2330 x 2320: the designer's layout grid (8 px editor grid at 4x, with 64 px majors). */
    juce::Image paintLayoutGrid();
} // namespace imagegen
