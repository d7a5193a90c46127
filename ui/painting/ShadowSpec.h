#pragma once

#include <juce_graphics/juce_graphics.h>

/** One soft shadow of a panel: the panel rectangle grown by spread on every side, moved down
    by offsetY, filled with colour and blurred. A colour with alpha 0 switches it off. */
struct ShadowSpec
{
    juce::Colour colour { 0x00000000 };
    int blurRadius = 0;
    float spread = 0.0f;
    float offsetY = 0.0f;
};
