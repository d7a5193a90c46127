/*
 * Composes a 512 x 528 review mock-up of the editor from the generated images: the background is
 * stretched to fill it, three knob pointers are rotated into their boxes, two gain meters with
 * thumbs and the top-bar buttons are drawn directly, and the LED appears only when not bypassed.
 * For the bypassed version a dark veil covers everything below the 64 px top bar; it is drawn
 * last, so it also dims the knobs and meters, but not the buttons, which sit above y 64.
 */
#include "PreviewPainter.h"

namespace imagegen
{
    namespace
    {
        // Maps proportion 0..1 linearly onto 1.2 pi..2.8 pi radians, a 288 degree sweep; 0.5 gives
        // 2 pi, which leaves the pointer pointing straight up as it was drawn. The image is
        // rotated about its own centre, scaled uniformly to fit the box and centred in it, e.g.
        // the 160 px pointer in an 80 px box scales by 0.5.
        void drawPointer (juce::Graphics& g, const juce::Image& pointer, juce::Rectangle<float> box, float proportion)
        {
            const auto start = juce::MathConstants<float>::pi * 1.2f;
            const auto end = juce::MathConstants<float>::pi * 2.8f;
            const auto angle = start + proportion * (end - start);
            const auto iw = (float) pointer.getWidth();
            const auto ih = (float) pointer.getHeight();
            const auto s = juce::jmin (box.getHeight() / ih, box.getWidth() / iw);
            const auto t = juce::AffineTransform::rotation (angle, iw * 0.5f, ih * 0.5f)
                               .scaled (s)
                               .translated (box.getX() + (box.getWidth() - iw * s) * 0.5f, box.getY() + (box.getHeight() - ih * s) * 0.5f);
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            g.drawImageTransformed (pointer, t);
        }

        // left rounds both left corners and right both right corners; addRoundedRectangle takes
        // its flags as top-left, top-right, bottom-left, bottom-right, hence the order left,
        // right, left, right.
        void drawBarButton (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& text, bool left, bool right,
            const juce::Font& font, juce::Colour fill, juce::Colour textColour)
        {
            juce::Path p;
            p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), 12.0f, 12.0f, left, right, left, right);
            g.setColour (fill);
            g.fillPath (p);
            g.setColour (textColour);
            g.setFont (font);
            g.drawText (text, r, juce::Justification::centred, true);
        }

        // The track spans y 176 to 352; level is the filled fraction from the bottom, so 0.55
        // fills about 97 px. The gradient is defined over the whole track, red for its top 8 px
        // and white from 24 px down, so a short bar shows only white. The thumb centre is at 352 -
        // proportion * 176, e.g. 264 for 0.5, with its shadow just below it.
        void drawGainSlider (juce::Graphics& g, float meterX, float proportion, float level, const juce::String& name, const juce::Font& font)
        {
            const juce::Rectangle<float> meter (meterX, 176.0f, 8.0f, 176.0f);
            g.setColour (juce::Colour (0xFF2D2D2D));
            g.fillRoundedRectangle (meter, 3.0f);
            const auto barH = meter.getHeight() * level;
            juce::ColourGradient grad (juce::Colour (0xFFC01C2C), meter.getCentreX(), meter.getY(),
                juce::Colours::white, meter.getCentreX(), meter.getBottom(), false);
            grad.addColour (8.0 / 176.0, juce::Colour (0xFFC01C2C));
            grad.addColour (24.0 / 176.0, juce::Colours::white);
            g.setGradientFill (grad);
            g.fillRoundedRectangle (meter.withTop (meter.getBottom() - barH), 3.0f);

            const auto cx = meter.getCentreX();
            const auto cy = 176.0f + 176.0f - proportion * 176.0f;
            g.setColour (juce::Colours::black.withAlpha (0.4f));
            g.fillEllipse (cx - 16.0f, cy + 12.0f - 2.0f, 32.0f, 10.0f);
            g.setColour (juce::Colours::white);
            g.fillEllipse (cx - 12.0f, cy - 12.0f, 24.0f, 24.0f);
            g.setFont (font);
            g.drawText (name, juce::Rectangle<float> (cx - 30.0f, 352.0f, 60.0f, 60.0f), juce::Justification::centred, false);
        }
    } // namespace

    juce::Image paintEditorPreview (const juce::Image& background, const juce::Image& pointer,
        const juce::Image& led, const FontSet& fonts, bool bypassed)
    {
        juce::Image image (juce::Image::ARGB, 512, 528, true);
        juce::Graphics g (image);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        // fillDestination stretches the background to the full mock-up size without keeping its
        // aspect ratio.
        g.drawImage (background, image.getBounds().toFloat(), juce::RectanglePlacement::fillDestination);

        drawPointer (g, pointer, { 150.0f, 112.0f, 80.0f, 80.0f }, 0.5f);
        drawPointer (g, pointer, { 277.0f, 112.0f, 80.0f, 80.0f }, 0.62f);
        drawPointer (g, pointer, { 215.0f, 192.0f, 80.0f, 80.0f }, 0.3f);

        const auto labelFont = makeFont (fonts.medium, 18.0f);
        drawGainSlider (g, 64.0f, 0.5f, 0.55f, "IN", labelFont);
        drawGainSlider (g, 440.0f, 0.62f, 0.93f, "OUT", labelFont);

        // The LED is left out when bypassed, so the background's unlit socket shows instead.
        if (!bypassed)
            g.drawImage (led, { 224.0f, 288.0f, 64.0f, 64.0f });

        const auto light = juce::Colour (0xFFF2F0E9);
        const auto flat = juce::Colour (0xFF383838);
        // The first three buttons form one group rounded only at its outer ends, as do A and B;
        // the plus button is rounded on both sides.
        drawBarButton (g, { 134.0f, 15.0f, 34.0f, 34.0f }, "<", true, false, makeFont (fonts.medium, 18.0f), flat, light);
        drawBarButton (g, { 168.0f, 15.0f, 176.0f, 34.0f }, "Default", false, false, makeFont (fonts.medium, 17.0f), flat, light);
        drawBarButton (g, { 344.0f, 15.0f, 34.0f, 34.0f }, ">", false, true, makeFont (fonts.medium, 18.0f), flat, light);
        drawBarButton (g, { 386.0f, 15.0f, 34.0f, 34.0f }, "A", true, false, makeFont (fonts.medium, 18.0f), flat, light);
        drawBarButton (g, { 420.0f, 15.0f, 34.0f, 34.0f }, "B", false, true, makeFont (fonts.medium, 18.0f), flat, juce::Colour (0xFF1C1C1C));
        drawBarButton (g, { 462.0f, 15.0f, 34.0f, 34.0f }, "+", true, true, makeFont (fonts.medium, 23.0f), flat, juce::Colour (0xFF1C1C1C));

        if (bypassed)
        {
            g.setColour (juce::Colours::black.withAlpha (0.72f));
            // The veil starts at y 64 and runs to the bottom, a height of 464.
            g.fillRect (0, 64, 512, 528 - 64);
        }
        return image;
    }
} // namespace imagegen
