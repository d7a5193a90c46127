/*
 * Checks the two knob look-and-feels. PhatLookAndFeel draws a big knob by turning a pointer image
 * to the value's angle and fitting it, whole and centred, into the box. It switches to a white
 * knob image only when the slider's knob_image property is exactly "pedals_white", and it maps
 * fonts to embedded typefaces. ZelmorWhiteSmallKnobVectorLNF draws the small knob as a grey disc
 * with a dark dot, which must match the white knob image apart from antialiased edges. It is
 * reached through one shared instance.
 */
#include "RenderProbe.h"
#include "ui/fonts/EmbeddedTypefaces.h"
#include "ui/lookandfeel/PhatLookAndFeel.h"
#include "ui/lookandfeel/ZelmorWhiteSmallKnobVectorLNF.h"

#include <gtest/gtest.h>

namespace
{
    using trimbel::test::isFullyTransparent;
    using trimbel::test::isNear;
    using trimbel::test::pixelAt;
    using trimbel::test::renderToImage;

    constexpr float pi = juce::MathConstants<float>::pi;
    // The middle of this range is 2π, which points straight up. The start, 1.2π, is 216° clockwise
    // from up, and the end, 2.8π, wraps to 144°.
    constexpr float defaultStart = 1.2f * pi; // the framework's default rotary range
    constexpr float defaultEnd = 2.8f * pi;

    const juce::Colour knobGrey (0xFFE6E7E8);
    const juce::Colour dotGrey (0xFF2D2D2D);

    /** Point at a distance from a centre, at an angle measured clockwise from straight up. */
    juce::Point<float> clockwiseFromUp (juce::Point<float> centre, float distance, float angle)
    {
        // Sine gives the x offset and cosine is subtracted from y because screen y grows downward.
        // So an angle of 0 points up and π/2 points right.
        return { centre.x + distance * std::sin (angle), centre.y - distance * std::cos (angle) };
    }

    // Every big-knob draw uses the framework's default rotary range. The image defaults to 160 x
    // 160, the pointer image's own size.
    juce::Image drawPhatKnob (PhatLookAndFeel& lnf, juce::Slider& slider, juce::Rectangle<int> box, float sliderPos,
        juce::Point<int> imageSize = { 160, 160 })
    {
        return renderToImage (imageSize.x, imageSize.y, [&] (juce::Graphics& g)
            { lnf.drawRotarySlider (g, box.getX(), box.getY(), box.getWidth(), box.getHeight(), sliderPos, defaultStart, defaultEnd, slider); });
    }

    // ---- The big knobs: the pointer image turned to the value's angle -------------------------------

    struct PointerCase
    {
        float sliderPos;
        float degreesClockwiseFromUp;
    };

    class PhatKnobPointer : public ::testing::TestWithParam<PointerCase>
    {
    };

    TEST_P (PhatKnobPointer, PointsAtTheValuesAngle)
    {
        PhatLookAndFeel lnf;
        juce::Slider slider;
        // The box equals the image, so the pointer image is drawn at 1:1 and the distances in the
        // next comment apply unscaled.
        const auto image = drawPhatKnob (lnf, slider, { 0, 0, 160, 160 }, GetParam().sliderPos);
        const juce::Point<float> centre (80.0f, 80.0f);
        const auto angle = juce::degreesToRadians (GetParam().degreesClockwiseFromUp);

        // The pointer is an off-white triangle between about 38 and 56 px from the centre at 1:1.
        const auto onPointer = pixelAt (image, clockwiseFromUp (centre, 47.0f, angle).x, clockwiseFromUp (centre, 47.0f, angle).y);
        EXPECT_GT (onPointer.getAlpha(), 200);
        EXPECT_GT (onPointer.getPerceivedBrightness(), 0.8f);

        // Each probe stays at the same 47 px radius but moves away from the expected angle. ±0.5
        // rad is an arc of about 23.5 px, so the pointer must be narrower than that, and it must
        // not appear at the opposite or side angles.
        for (const auto away : { pi, 0.5f * pi, -0.5f * pi, 0.5f, -0.5f })
        {
            const auto p = clockwiseFromUp (centre, 47.0f, angle + away);
            EXPECT_EQ (pixelAt (image, p.x, p.y).getAlpha(), 0) << "offset " << away;
        }
        // The centre of the pointer image is transparent, so no knob body is painted there.
        EXPECT_EQ (pixelAt (image, 80.0f, 80.0f).getAlpha(), 0);
    }

    // Angle = start + sliderPos × (end − start). For 0.25 that is 1.2π + 0.4π = 1.6π, which is
    // 288°.
    INSTANTIATE_TEST_SUITE_P (LookAndFeel, PhatKnobPointer, ::testing::Values (PointerCase { 0.0f, 216.0f }, // start: rotated by 1.2 pi
                                                                PointerCase { 0.5f, 0.0f }, // middle: straight up
                                                                PointerCase { 1.0f, 144.0f }, // end: rotated by 2.8 pi
                                                                PointerCase { 0.25f, 288.0f }));

    TEST (PhatKnobPointer, FitsTheImageWholeAndCentredInAWideBox)
    {
        // A 100 x 60 box at (10, 20): the 160 px image is drawn at 0.375 as a 60 x 60 square centred at (60, 50).
        PhatLookAndFeel lnf;
        juce::Slider slider;
        const auto image = drawPhatKnob (lnf, slider, { 10, 20, 100, 60 }, 0.5f, { 140, 100 });

        // The pointer's 38..56 px span, scaled by 0.375, becomes 14.25..21 px, so 18 px lands on
        // it and 23 px lies past it.
        EXPECT_GT (pixelAt (image, 60.0f, 50.0f - 18.0f).getAlpha(), 200); // on the pointer (14.3..21 px up)
        EXPECT_EQ (pixelAt (image, 60.0f, 50.0f - 23.0f).getAlpha(), 0); // beyond its tip
        EXPECT_EQ (pixelAt (image, 60.0f, 50.0f + 18.0f).getAlpha(), 0);

        // With an angle of 0, the image corners map to (30, 20) and (90, 80): a 60 px square, the
        // shorter side of the box, centred at (60, 50).
        const auto t = PhatLookAndFeel::knobImageTransform (160, 160, 0.0f, 10, 20, 100, 60);
        juce::Point<float> topLeft (0.0f, 0.0f), bottomRight (160.0f, 160.0f);
        t.transformPoint (topLeft.x, topLeft.y);
        t.transformPoint (bottomRight.x, bottomRight.y);
        EXPECT_NEAR (topLeft.x, 30.0f, 1e-4f);
        EXPECT_NEAR (topLeft.y, 20.0f, 1e-4f);
        EXPECT_NEAR (bottomRight.x, 90.0f, 1e-4f);
        EXPECT_NEAR (bottomRight.y, 80.0f, 1e-4f);
    }

    struct KnobImageCase
    {
        const char* property; // nullptr: not set
        bool whiteKnob;
    };

    class PhatKnobImageChoice : public ::testing::TestWithParam<KnobImageCase>
    {
    };

    // The match is case-sensitive and untrimmed, and an unset property falls back to the pointer
    // image just as a wrong one does.
    TEST_P (PhatKnobImageChoice, OnlyTheExactNameSelectsTheWhiteKnob)
    {
        PhatLookAndFeel lnf;
        juce::Slider slider;
        if (GetParam().property != nullptr)
            slider.getProperties().set ("knob_image", GetParam().property);

        const auto image = drawPhatKnob (lnf, slider, { 0, 0, 128, 128 }, 0.5f, { 128, 128 });
        if (GetParam().whiteKnob)
        {
            EXPECT_TRUE (isNear (pixelAt (image, 64.0f, 64.0f), knobGrey));
            EXPECT_TRUE (isNear (pixelAt (image, 64.0f, 24.0f), dotGrey)); // dot 40 px above the centre
            EXPECT_TRUE (isNear (pixelAt (image, 64.0f, 104.0f), knobGrey));
        }
        else
        {
            EXPECT_EQ (pixelAt (image, 64.0f, 64.0f).getAlpha(), 0);
            // 128 / 160 = 0.8, so the pointer spans about 30.4..44.8 px from the centre and 37 px
            // sits inside it.
            EXPECT_GT (pixelAt (image, 64.0f, 64.0f - 37.0f).getAlpha(), 200); // pointer at 0.8 scale: 30..45 px up
        }
    }

    // Unset, empty, upper-case, mixed-case and trailing-space names all keep the pointer knob;
    // only the exact lower-case name gives the white one.
    INSTANTIATE_TEST_SUITE_P (LookAndFeel, PhatKnobImageChoice, ::testing::Values (KnobImageCase { nullptr, false }, KnobImageCase { "", false }, KnobImageCase { "PEDALS_WHITE", false }, KnobImageCase { "Pedals_White", false }, KnobImageCase { "pedals_white ", false }, KnobImageCase { "pedals_white", true }));

    // Comparing raw pointers checks that the very same typeface objects are returned. Jost plain
    // maps to Jost Black, Montserrat bold to Montserrat Bold, and a font with no name to
    // Montserrat Medium.
    TEST (PhatLookAndFeel, GivesEveryFontAnEmbeddedTypeface)
    {
        PhatLookAndFeel lnf;
        EXPECT_EQ (lnf.getTypefaceForFont (juce::Font ("Jost", 12.0f, juce::Font::plain)).get(), getJostBlackTypeface().get());
        EXPECT_EQ (lnf.getTypefaceForFont (juce::Font ("Montserrat", 12.0f, juce::Font::bold)).get(), getMontserratBoldTypeface().get());
        EXPECT_EQ (lnf.getTypefaceForFont (juce::Font (12.0f)).get(), getMontserratMediumTypeface().get());
    }

    // ---- The small knobs: a disc and a dot drawn as vectors ------------------------------------------

    struct SmallKnobCase
    {
        float start, end, sliderPos;
        float dotDegreesClockwiseFromUp;
    };

    class SmallKnobDot : public ::testing::TestWithParam<SmallKnobCase>
    {
    };

    // The dot's distance (50 / 80 = 0.625) and size (10 / 80 = 0.125) are fixed fractions of the
    // disc radius. The disc's centre and the point opposite the dot must be plain knob grey.
    TEST_P (SmallKnobDot, SitsOnTheDiscAtTheValuesTurnFromStraightUp)
    {
        // A 200 x 160 box: disc of radius 80 centred at (100, 80), dot of radius 10 at 50 px from the centre.
        const auto& c = GetParam();
        ZelmorWhiteSmallKnobVectorLNF lnf;
        juce::Slider slider;
        const auto image = renderToImage (200, 160, [&] (juce::Graphics& g)
            { lnf.drawRotarySlider (g, 0, 0, 200, 160, c.sliderPos, c.start, c.end, slider); });

        const juce::Point<float> centre (100.0f, 80.0f);
        const auto angle = juce::degreesToRadians (c.dotDegreesClockwiseFromUp);
        const auto dot = clockwiseFromUp (centre, 50.0f, angle);
        EXPECT_TRUE (isNear (pixelAt (image, dot.x, dot.y), dotGrey));
        EXPECT_TRUE (isNear (pixelAt (image, centre.x, centre.y), knobGrey));

        const auto opposite = clockwiseFromUp (centre, 50.0f, angle + pi);
        EXPECT_TRUE (isNear (pixelAt (image, opposite.x, opposite.y), knobGrey));
        EXPECT_EQ (pixelAt (image, 5.0f, 5.0f).getAlpha(), 0); // outside the disc
        EXPECT_EQ (pixelAt (image, 195.0f, 155.0f).getAlpha(), 0);
    }

    // The dot turns by (sliderPos − 0.5) × (end − start) from straight up. For the default range
    // at 0 that is −0.5 × 1.6π = −144°; for 0..π at 0 it is −90°.
    INSTANTIATE_TEST_SUITE_P (LookAndFeel, SmallKnobDot, ::testing::Values (SmallKnobCase { defaultStart, defaultEnd, 0.5f, 0.0f }, SmallKnobCase { defaultStart, defaultEnd, 0.0f, -144.0f }, // 0.8 pi anticlockwise of up
                                                             SmallKnobCase { defaultStart, defaultEnd, 1.0f, 144.0f }, SmallKnobCase { 0.0f, pi, 0.5f, 0.0f }, // any range: up in the middle
                                                             SmallKnobCase { 0.0f, pi, 0.0f, -90.0f }));

    TEST (SmallKnobDot, FitsADiscOfTheShorterSideCentredInTheBox)
    {
        // 40 x 30: disc diameter 30 centred at (20, 15); dot diameter 3.75 centred 9.375 px above.
        ZelmorWhiteSmallKnobVectorLNF lnf;
        juce::Slider slider;
        const auto image = renderToImage (40, 30, [&] (juce::Graphics& g)
            { lnf.drawRotarySlider (g, 0, 0, 40, 30, 0.5f, defaultStart, defaultEnd, slider); });

        // The dot centre is at y = 15 − 9.375 = 5.625, so pixel row 5 lies on the dot and row 9
        // lies just below its radius of 1.875.
        EXPECT_TRUE (isNear (image.getPixelAt (19, 5), dotGrey));
        EXPECT_TRUE (isNear (image.getPixelAt (19, 9), knobGrey)); // just below the dot
        // The disc spans x = 5..35 at mid-height, so columns 6 and 33 are inside it and columns 3
        // and 36 are outside.
        EXPECT_TRUE (isNear (image.getPixelAt (6, 14), knobGrey));
        EXPECT_TRUE (isNear (image.getPixelAt (33, 14), knobGrey));
        EXPECT_EQ (image.getPixelAt (3, 14).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (36, 14).getAlpha(), 0);
    }

    TEST (SmallKnobDot, MatchesTheWhiteKnobImage)
    {
        // The vector knob and the embedded white knob image are the same picture.
        ZelmorWhiteSmallKnobVectorLNF vectorLnf;
        PhatLookAndFeel imageLnf;
        juce::Slider plain, white;
        white.getProperties().set ("knob_image", "pedals_white");

        const auto vectorKnob = renderToImage (128, 128, [&] (juce::Graphics& g)
            { vectorLnf.drawRotarySlider (g, 0, 0, 128, 128, 0.5f, defaultStart, defaultEnd, plain); });
        const auto imageKnob = drawPhatKnob (imageLnf, white, { 0, 0, 128, 128 }, 0.5f, { 128, 128 });

        // Pixels are counted as differing when outside a tolerance of 40. Fewer than 512 of the
        // 16384 may differ, about one per cent.
        int differing = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x)
                differing += isNear (vectorKnob.getPixelAt (x, y), imageKnob.getPixelAt (x, y), 40) ? 0 : 1;
        EXPECT_LT (differing, 128 * 4); // only antialiased edge pixels may differ
    }

    TEST (SmallKnobLookAndFeel, OneSharedInstance)
    {
        // Two calls must yield the same address.
        EXPECT_EQ (&getSharedWhiteSmallKnobLookAndFeel(), &getSharedWhiteSmallKnobLookAndFeel());
    }
} // namespace
