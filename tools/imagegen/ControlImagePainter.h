#pragma once

#include <juce_graphics/juce_graphics.h>

/** The small control images: knob pointer, white knob, foot-switch cap and LED. */
namespace imagegen
{
    /** 160 x 160: an off-white pointer triangle near the top centre, transparent elsewhere. */
    juce::Image paintKnobPointer();

    /** 128 x 128: a light-grey disc filling the square with a dark dot 40 px above its centre. */
    juce::Image paintWhiteKnob();

    /** 96 x 96: the foot-switch cap as it looks while pressed down. */
    juce::Image paintFootSwitchCap();

    /** 128 x 128: a lit orange-yellow LED with its glow. */
    juce::Image paintLed();

    /** Geometry shared by the background and the control images, in editor pixels. */
    namespace geometry
    {
        constexpr float knobBodyRadius = 36.0f; // black knob body in the 80 x 80 knob box
        constexpr float knobCapRadius = 30.5f; // raised top of the knob
        constexpr float pointerTipRadius = 28.0f; // pointer tip, from the knob centre
        constexpr float pointerBaseRadius = 19.0f; // pointer base, from the knob centre
        constexpr float pointerWidth = 10.0f;
        constexpr float footCapRadius = 15.0f; // cap of the foot switch in its 48 x 48 box
        constexpr float ledLensRadius = 6.5f; // lens of the LED in its 64 x 64 box
    } // namespace geometry
} // namespace imagegen
