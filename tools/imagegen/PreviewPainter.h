#pragma once

#include "PaintTools.h"

namespace imagegen
{
    /** A 512 x 528 mock-up of the editor: background with the knob pointers, LED, gain thumbs,
    meters and top-bar buttons drawn roughly as the components do, for reviewing the images. */
    juce::Image paintEditorPreview (const juce::Image& background, const juce::Image& pointer,
        const juce::Image& led, const FontSet& fonts, bool bypassed);
} // namespace imagegen
