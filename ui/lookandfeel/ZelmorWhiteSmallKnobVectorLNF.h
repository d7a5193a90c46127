#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws a rotary slider as a flat white knob: a light disc with a dark dot that stands
    straight up at the middle of the rotary range and turns with the value. */
class ZelmorWhiteSmallKnobVectorLNF : public juce::LookAndFeel_V4
{
public:
    ~ZelmorWhiteSmallKnobVectorLNF() override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** Screen angle of the dot (0 points right, clockwise positive) for a slider position. */
    static float dotAngle (float sliderPos, float rotaryStartAngle, float rotaryEndAngle);
};

/** The one small-knob look-and-feel that every editor in the process shares. Created on first
    use (not at module load, where the framework is not ready) and kept until the module unloads. */
ZelmorWhiteSmallKnobVectorLNF& getSharedWhiteSmallKnobLookAndFeel();
