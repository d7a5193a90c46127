/*
 * Checks the hitbox look-and-feel. washColourFor turns a hover amount into an optional dark wash
 * of fixed colour 0x1C1C1C, with alpha equal to the amount times 204, capped at 255. Amounts of
 * 0.001 or less, negative amounts and NaN give no colour. drawButtonBackground paints that wash in
 * a rounded rectangle and drawButtonText paints nothing. Plain buttons wash at the full 204 while
 * highlighted or down, but the panel-toggle hitbox button is washed from its own hoverAmount
 * field, whatever the framework flags say.
 */
#include "RenderProbe.h"
#include "ui/lookandfeel/ZelmorHitboxLNF.h"

#include "ui/components/ZelmorPanelToggleHitboxButton.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    using trimbel::test::isFullyTransparent;
    using trimbel::test::isNear;
    using trimbel::test::renderToImage;

    struct WashCase
    {
        float hoverAmount;
        int expectedAlpha; // -1: nothing drawn
    };

    class HitboxWash : public ::testing::TestWithParam<WashCase>
    {
    };

    TEST_P (HitboxWash, AlphaFollowsTheHoverAmount)
    {
        const auto colour = ZelmorHitboxLNF::washColourFor (GetParam().hoverAmount);
        if (GetParam().expectedAlpha < 0)
        {
            EXPECT_FALSE (colour.has_value());
            return;
        }
        ASSERT_TRUE (colour.has_value());
        EXPECT_EQ (colour->getAlpha(), GetParam().expectedAlpha);
        // Restoring the alpha to 255 shows that only the alpha follows the hover amount and the
        // RGB part never changes.
        EXPECT_EQ (colour->withAlpha ((juce::uint8) 255), juce::Colour (0xFF1C1C1C));
    }

    // Worked values: 0.5 × 204 = 102, and 2.0 gives 408, which is capped at 255. At 0.002 the
    // product is about 0.41, so a colour is returned with alpha 0, while 0.001 returns no colour
    // at all.
    INSTANTIATE_TEST_SUITE_P (LookAndFeel, HitboxWash, ::testing::Values (WashCase { 0.5f, 102 }, WashCase { 1.0f, 204 }, WashCase { 0.25f, 51 }, WashCase { 2.0f, 255 }, WashCase { 0.002f, 0 }, WashCase { 0.001f, -1 }, WashCase { 0.0f, -1 }, WashCase { -1.0f, -1 }, WashCase { std::numeric_limits<float>::quiet_NaN(), -1 }));

    // A fresh look-and-feel is made on each call, and the button is sized to match the 128 x 64
    // image. The red background colour passed in is not what gets painted: the tests expect the
    // 0x1C1C1C wash.
    juce::Image drawBackground (juce::Button& button, bool highlighted, bool down)
    {
        ZelmorHitboxLNF lnf;
        button.setSize (128, 64);
        return renderToImage (128, 64, [&] (juce::Graphics& g)
            { lnf.drawButtonBackground (g, button, juce::Colours::red, highlighted, down); });
    }

    TEST (HitboxLookAndFeel, PlainButtonWashesOnlyWhileOverOrDown)
    {
        juce::TextButton button ("plain");
        EXPECT_TRUE (isFullyTransparent (drawBackground (button, false, false)));

        for (const auto& [highlighted, down] : { std::pair { true, false }, std::pair { false, true } })
        {
            const auto image = drawBackground (button, highlighted, down);
            EXPECT_TRUE (isNear (image.getPixelAt (64, 32), juce::Colour (0xFF1C1C1C).withAlpha ((juce::uint8) 204)));
            // The corner pixels stay clear while (12, 0) on the top edge is fully washed, so the
            // corner rounding ends within 12 px.
            EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0); // rounded corner
            EXPECT_EQ (image.getPixelAt (127, 63).getAlpha(), 0);
            EXPECT_EQ (image.getPixelAt (12, 0).getAlpha(), 204); // straight top edge
        }
    }

    TEST (HitboxLookAndFeel, DrawsNoText)
    {
        ZelmorHitboxLNF lnf;
        juce::TextButton button ("text that must not show");
        button.setSize (128, 64);
        const auto image = renderToImage (128, 64, [&] (juce::Graphics& g)
            { lnf.drawButtonText (g, button, true, true); });
        EXPECT_TRUE (isFullyTransparent (image));
    }

    TEST (HitboxLookAndFeel, HitboxButtonWashFollowsItsHoverFade)
    {
        ZelmorPanelToggleHitboxButton hitbox ("zelmorPanelToggleHitbox");

        hitbox.hoverAmount = 0.5f;
        EXPECT_TRUE (isNear (drawBackground (hitbox, false, false).getPixelAt (64, 32), juce::Colour (0xFF1C1C1C).withAlpha ((juce::uint8) 102)));

        // Its own fade decides, not the framework's over state.
        hitbox.hoverAmount = 0.0f;
        // The framework reports both highlighted and down, yet a hover amount of zero leaves the
        // image empty.
        EXPECT_TRUE (isFullyTransparent (drawBackground (hitbox, true, true)));
        hitbox.hoverAmount = 0.001f;
        // 0.001 lies at or below the cut-off, so even a tiny non-zero fade draws nothing.
        EXPECT_TRUE (isFullyTransparent (drawBackground (hitbox, true, false)));
    }
} // namespace
