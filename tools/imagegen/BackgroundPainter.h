#pragma once

#include "PaintTools.h"

namespace imagegen
{
    /** 1024 x 1056: the editor background at twice the editor's 512 x 528 size. */
    juce::Image paintBackground (const FontSet& fonts);
} // namespace imagegen
