/*
 * Draws a vector small knob from the slider's position alone, using one instance shared across the
 * process.
 */
#include "ZelmorWhiteSmallKnobVectorLNF.h"

ZelmorWhiteSmallKnobVectorLNF::~ZelmorWhiteSmallKnobVectorLNF() = default;

float ZelmorWhiteSmallKnobVectorLNF::dotAngle (float sliderPos, float rotaryStartAngle, float rotaryEndAngle)
{
    // Subtracting the range's midpoint and a quarter turn puts the middle of the range straight
    // up: with a range of -2.5 to 2.5, position 0.5 gives -pi/2, which points up on screen because
    // y grows downward.
    return rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle) - (rotaryStartAngle + rotaryEndAngle) * 0.5f - juce::MathConstants<float>::halfPi;
}

void ZelmorWhiteSmallKnobVectorLNF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
    float rotaryStartAngle, float rotaryEndAngle, juce::Slider&)
{
    // The smaller side sets the disc size so that it fits a box that is not square.
    const auto size = (float) juce::jmin (width, height);
    const auto cx = (float) x + (float) width * 0.5f;
    const auto cy = (float) y + (float) height * 0.5f;
    const auto r = size * 0.5f;

    g.setColour (juce::Colour (0xFFE6E7E8));
    g.fillEllipse (cx - r, cy - r, size, size);

    const auto angle = dotAngle (sliderPos, rotaryStartAngle, rotaryEndAngle);
    const auto dotRadius = r * 0.125f;
    const auto dotDistance = r * 0.625f;
    g.setColour (juce::Colour (0xFF2D2D2D));
    g.fillEllipse (cx + std::cos (angle) * dotDistance - dotRadius, cy + std::sin (angle) * dotDistance - dotRadius,
        2.0f * dotRadius, 2.0f * dotRadius);
}

ZelmorWhiteSmallKnobVectorLNF& getSharedWhiteSmallKnobLookAndFeel()
{
    static ZelmorWhiteSmallKnobVectorLNF instance;
    return instance;
}
