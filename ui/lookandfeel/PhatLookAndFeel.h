#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's look-and-feel: draws rotary sliders by turning an embedded knob image and maps
    fonts to the embedded typefaces. A slider whose "knob_image" property is exactly
    "pedals_white" gets the white knob; every other rotary slider gets the pointer image. */
class PhatLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PhatLookAndFeel();
    ~PhatLookAndFeel() override;

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    /** Draws the chosen knob image rotated to the value's angle and fitted whole into the box;
        falls back to the V4 knob when the image is missing. */
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
        float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    /** The transform that turns an image by an angle about its centre and fits it, centred,
        into the box (x, y, width, height). */
    static juce::AffineTransform knobImageTransform (int imageWidth, int imageHeight, float angle,
        int x, int y, int width, int height);

private:
    juce::Image odKnobImage;
    juce::Image whiteKnobImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PhatLookAndFeel)
};
