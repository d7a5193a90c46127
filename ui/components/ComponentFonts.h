#pragma once

#include <juce_graphics/juce_graphics.h>

/** The font of the components' own texts (values, names, field texts) at a pixel height. */
juce::Font makeComponentFont (float height);
