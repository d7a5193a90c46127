/*
 * Checks the embedded image resources and how the editor's background lines up with the controls
 * drawn over it. Each resource is looked up by identifier in BinaryData, decoded, checked for its
 * original file name, size and alpha channel, and written out as a PNG. editorBackground scales
 * the background into a 512 x 528 image. The layout tests then sample pixels at the knob, slider,
 * top bar, LED and foot switch positions, and draw knobs, the LED and the pressed switch on top to
 * write composite renders.
 */
#include "RenderProbe.h"
#include "ui/lookandfeel/PhatLookAndFeel.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    using trimbel::test::pixelAt;
    using trimbel::test::writeRender;

    // One parameter row: the resource identifier, its expected original file name and its decoded
    // width and height.
    struct ImageCase
    {
        const char* identifier;
        const char* fileName;
        int width, height;
    };

    // Returns an invalid image for an unknown identifier, which the isValid assertion then
    // reports.
    juce::Image decodeEmbedded (const char* identifier)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (identifier, size);
        if (data == nullptr)
            return {};
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    class EmbeddedImage : public ::testing::TestWithParam<ImageCase>
    {
    };

    TEST_P (EmbeddedImage, DecodesAtItsSizeWithAlphaAndRendersForReview)
    {
        const auto& c = GetParam();
        // The original file name can differ from the identifier beyond its extension; the grid
        // image's name contains a space.
        EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename (c.identifier), c.fileName);

        const auto image = decodeEmbedded (c.identifier);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        EXPECT_TRUE (image.hasAlphaChannel());
        // Each decoded resource is written to the render folder under its original file name.
        EXPECT_TRUE (writeRender (image, c.fileName));
    }

    INSTANTIATE_TEST_SUITE_P (Resources, EmbeddedImage, ::testing::Values (ImageCase { "PEDALS_BG_png", "PEDALS_BG.png", 1024, 1056 }, ImageCase { "KON_PEDALS_OD_KNOB_png", "KON_PEDALS_OD_KNOB.png", 160, 160 }, ImageCase { "PEDALS_WHITE_KNOB_png", "PEDALS_WHITE_KNOB.png", 128, 128 }, ImageCase { "KON_PEDALS_CMP_TOGGLE_png", "KON_PEDALS_CMP_TOGGLE.png", 96, 96 }, ImageCase { "ELE_PEDALS_OD_LED_png", "ELE_PEDALS_OD_LED.png", 128, 128 }, ImageCase { "PEDALS_Grid_png", "PEDALS Grid.png", 2330, 2320 }));

    // The background as the editor paints it: the whole image fitted into 512 x 528.
    juce::Image editorBackground()
    {
        // fillDestination scales to cover while keeping proportions. 1024 x 1056 halves exactly to
        // 512 x 528, so nothing is cropped.
        const auto background = decodeEmbedded ("PEDALS_BG_png");
        juce::Image window (juce::Image::ARGB, 512, 528, true);
        juce::Graphics g (window);
        g.drawImageTransformed (background, juce::RectanglePlacement (juce::RectanglePlacement::fillDestination)
                                                .getTransformToFit (background.getBounds().toFloat(), window.getBounds().toFloat()));
        return window;
    }

    // A pixel counts as red when its red channel exceeds 110 and is more than double both green
    // and blue.
    bool isRed (juce::Colour c)
    {
        return c.getRed() > 110 && c.getRed() > 2 * c.getGreen() && c.getRed() > 2 * c.getBlue();
    }

    // Also requires near-full opacity, so a transparent pixel cannot pass as dark.
    bool isDark (juce::Colour c, float limit)
    {
        return c.getAlpha() >= 250 && c.getPerceivedBrightness() < limit;
    }

    TEST (BackgroundLayout, FeaturesSitUnderTheirComponents)
    {
        const auto bg = editorBackground();
        ASSERT_TRUE (writeRender (bg, "background-in-editor.png"));

        // Opaque everywhere (the outermost pixels lose a trace to resampling at the image's edge).
        for (int y = 0; y < 528; y += 3)
            for (int x = 0; x < 512; x += 3)
                ASSERT_GE (bg.getPixelAt (x, y).getAlpha(), 250) << x << ", " << y;

        // The three big knobs: black discs centred in their 80 x 80 boxes, red pedal just outside them.
        const juce::Point<float> knobCentres[] { { 190.0f, 152.0f }, { 317.0f, 152.0f }, { 255.0f, 232.0f } };
        // Offsets of 33 straight out and 23 diagonally (about 32.5) stay inside the radius-36
        // disc. The offsets of 42 and 44 below fall outside it.
        for (const auto c : knobCentres)
        {
            SCOPED_TRACE (c.toString());
            for (const auto& offset : { juce::Point<float> (0, 0), { 0, -33 }, { 33, 0 }, { -33, 0 }, { 0, 33 }, { 23, 23 } })
                EXPECT_TRUE (isDark (pixelAt (bg, c.x + offset.x, c.y + offset.y), 0.2f)) << offset.toString();
            // Just outside the disc (radius 36) the red pedal shows again, beside and below the knob.
            for (const auto& outside : { juce::Point<float> (-42, 0), { 42, 0 }, { 0, 44 } })
                EXPECT_TRUE (isRed (pixelAt (bg, c.x + outside.x, c.y + outside.y))) << outside.toString();
        }

        // The pedal body around the controls is red.
        for (const auto& p : { juce::Point<float> (255, 150), { 140, 300 }, { 372, 300 }, { 150, 420 }, { 360, 420 } })
            EXPECT_TRUE (isRed (pixelAt (bg, p.x, p.y))) << p.toString();

        // Dark wells behind both gain sliders (60 x 266 at x 38 and 414, y 162).
        for (const auto x : { 68.0f, 444.0f })
            for (const auto y : { 170.0f, 260.0f, 382.0f, 420.0f })
                EXPECT_TRUE (isDark (pixelAt (bg, x, y), 0.1f)) << x << ", " << y;

        // The top bar is a neutral dark strip.
        for (const auto x : { 5.0f, 250.0f, 505.0f })
        {
            // Red and blue within 12 of each other keep the strip neutral rather than tinted.
            const auto c = pixelAt (bg, x, 5.0f);
            EXPECT_TRUE (isDark (c, 0.25f));
            EXPECT_LT (std::abs (c.getRed() - c.getBlue()), 12);
        }

        // The unlit LED socket under the LED (box 224, 288, 64 x 64) and the resting foot switch (232, 360, 48 x 48).
        EXPECT_TRUE (isDark (pixelAt (bg, 256.0f, 320.0f), 0.35f));
        // The resting switch cap reads as light grey: brightness above 0.4 and saturation below
        // 0.15.
        const auto cap = pixelAt (bg, 256.0f, 384.0f);
        EXPECT_GT (cap.getPerceivedBrightness(), 0.4f);
        EXPECT_LT (cap.getSaturation(), 0.15f);
    }

    // Sets the value without notification, then calls the look-and-feel's rotary drawing directly
    // with the value's proportion and the slider's own start and end angles.
    void drawKnob (juce::Graphics& g, PhatLookAndFeel& lnf, juce::Slider& slider, juce::Rectangle<int> box, double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        const auto params = slider.getRotaryParameters();
        const auto pos = (float) slider.valueToProportionOfLength (value);
        lnf.drawRotarySlider (g, box.getX(), box.getY(), box.getWidth(), box.getHeight(), pos,
            params.startAngleRadians, params.endAngleRadians, slider);
    }

    TEST (BackgroundLayout, RendersTheEditorWithItsControlImagesForReview)
    {
        PhatLookAndFeel lnf;
        juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        knob.setRange (0.0, 1.0);
        const auto led = decodeEmbedded ("ELE_PEDALS_OD_LED_png");
        const auto footSwitch = decodeEmbedded ("KON_PEDALS_CMP_TOGGLE_png");

        // Renders twice, each time on a fresh background: once as is, once with the foot switch
        // image drawn at 0.85 opacity.
        for (const auto pressed : { false, true })
        {
            auto editor = editorBackground();
            {
                juce::Graphics g (editor);
                drawKnob (g, lnf, knob, { 150, 112, 80, 80 }, 0.5);
                drawKnob (g, lnf, knob, { 277, 112, 80, 80 }, 0.65);
                drawKnob (g, lnf, knob, { 215, 192, 80, 80 }, 0.2);
                // The LED sits centred in its 64 x 64 box over the socket the layout test found
                // dark, so (256, 320) now checks that it is lit.
                g.drawImage (led, juce::Rectangle<float> (224.0f, 288.0f, 64.0f, 64.0f), juce::RectanglePlacement::centred);
                if (pressed)
                {
                    g.setOpacity (0.85f);
                    g.drawImage (footSwitch, juce::Rectangle<float> (232.0f, 360.0f, 48.0f, 48.0f), juce::RectanglePlacement::stretchToFit);
                }
            }
            EXPECT_TRUE (writeRender (editor, pressed ? "editor-switch-pressed.png" : "editor-with-controls.png"));

            // The lit LED is bright orange-yellow where the socket was dark.
            const auto lit = pixelAt (editor, 256.0f, 320.0f);
            EXPECT_GT (lit.getRed(), 220);
            EXPECT_GT (lit.getGreen(), 120);
            EXPECT_LT (lit.getBlue(), 160);
        }
    }
} // namespace
