/*
 * Draws rotary sliders by rotating a cached knob bitmap and routes font lookups to the embedded
 * typefaces. The constructor loads both images once; drawRotarySlider picks one per slider from
 * its properties and places it with knobImageTransform.
 */
#include "PhatLookAndFeel.h"
#include "EmbeddedTypefaceChoice.h"
#include "ui/fonts/EmbeddedTypefaces.h"

#include <BinaryData.h>

PhatLookAndFeel::PhatLookAndFeel()
{
    preloadTypefaces();
    // The image cache keys the decoded images by the data's address, so every editor shares them.
    odKnobImage = juce::ImageCache::getFromMemory (BinaryData::KON_PEDALS_OD_KNOB_png, BinaryData::KON_PEDALS_OD_KNOB_pngSize);
    whiteKnobImage = juce::ImageCache::getFromMemory (BinaryData::PEDALS_WHITE_KNOB_png, BinaryData::PEDALS_WHITE_KNOB_pngSize);
}

PhatLookAndFeel::~PhatLookAndFeel() = default;

juce::Typeface::Ptr PhatLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    preloadTypefaces();
    // The lambda calls the V4 base directly, so the last resort never loops back into this
    // override.
    return embeddedTypefaceForFont (font, [this] (const juce::Font& f)
        { return LookAndFeel_V4::getTypefaceForFont (f); });
}

juce::AffineTransform PhatLookAndFeel::knobImageTransform (int imageWidth, int imageHeight, float angle,
    int x, int y, int width, int height)
{
    const auto iw = (float) imageWidth;
    const auto ih = (float) imageHeight;
    // The smaller ratio fits the whole image: a 100 x 100 image in a 50 x 80 box scales by 0.5 and
    // moves down (80 - 50) / 2 = 15 to centre it.
    const auto scale = juce::jmin ((float) height / ih, (float) width / iw);
    return juce::AffineTransform::rotation (angle, iw * 0.5f, ih * 0.5f)
        .scaled (scale)
        .translated ((float) x + ((float) width - iw * scale) * 0.5f,
            (float) y + ((float) height - ih * scale) * 0.5f);
}

void PhatLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
    float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto knobName = slider.getProperties().getWithDefault ("knob_image", juce::var()).toString();

    auto image = odKnobImage;
    // A white image that failed to load leaves the pointer image in place.
    if (knobName == "pedals_white" && whiteKnobImage.isValid())
        image = whiteKnobImage;

    if (!image.isValid() || image.getWidth() == 0 || image.getHeight() == 0)
    {
        LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider);
        return;
    }

    // Position 0.5 with a range of -2.4 to 2.4 radians gives angle 0, so the image is drawn as
    // stored.
    const auto angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (image, knobImageTransform (image.getWidth(), image.getHeight(), angle, x, y, width, height), false);
}
