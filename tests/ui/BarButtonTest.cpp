/*
 * Tests the bar button's hover animation, mouse and key handling, colours and painting. A fixture
 * drives the button with a fake millisecond clock, so advanceHover can be called at exact times
 * and the ramp checked value by value. The colour test runs a table of style flags, roles and
 * hover amounts, each through a fresh button. The painting tests render the button over a
 * background and check single pixels.
 */
#include "ui/components/BarButton.h"

#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Counts listener clicks, to show which inputs click the button and which do not.
    struct ClickCounter : juce::Button::Listener
    {
        int clicks = 0;
        void buttonClicked (juce::Button*) override { ++clicks; }
    };

    struct BarButtonFixture : ::testing::Test
    {
        UiTest::FakeTime time;
        BarButton button { "button", juce::Font (14.0f) };

        BarButtonFixture()
        {
            // The button reads its time from the fake clock, so every hover step lands at a chosen
            // millisecond.
            button.clock = time.clock();
            button.setBounds (0, 0, 120, 32);
            button.setVisible (true);
        }

        // A mouse event at (10, 10) inside the button, with the left button by default.
        juce::MouseEvent event (juce::ModifierKeys mods = UiTest::leftButton())
        {
            return UiTest::mouseAt (button, { 10.0f, 10.0f }, mods);
        }

        // Moves the fake time and the animation together, and returns the hover amount at that
        // moment.
        float hoverAt (juce::uint32 ms)
        {
            time.nowMs = ms;
            button.advanceHover (ms);
            return button.hoverAmount;
        }
    };
} // namespace

TEST_F (BarButtonFixture, HoverRampsLinearlyOver150MsAndReversesFromWhereItIs)
{
    time.nowMs = 1000;
    button.mouseEnter (event());

    EXPECT_FLOAT_EQ (hoverAt (1000), 0.0f);
    // Full hover takes 150 ms: 30 ms in gives 30 / 150 = 0.2, and 60 ms gives 0.4.
    EXPECT_FLOAT_EQ (hoverAt (1030), 0.2f);
    EXPECT_FLOAT_EQ (hoverAt (1060), 0.4f);

    // Leaving 60 ms in: the fade back starts at 0.4 and takes a full 150 ms.
    button.mouseExit (event());
    EXPECT_TRUE (button.hoverAnimating);
    // 75 ms into the fade back the hover is 0.4 times (1 - 75 / 150) = 0.2.
    EXPECT_FLOAT_EQ (hoverAt (1135), 0.2f);
    EXPECT_NEAR (hoverAt (1209), 0.4f * (1.0f - 149.0f / 150.0f), 1.0e-6f);
    // At 150 ms the fade ends at exactly zero, and the animation and its timer stop.
    EXPECT_FLOAT_EQ (hoverAt (1210), 0.0f);
    EXPECT_FALSE (button.hoverAnimating);
    EXPECT_FALSE (button.isHoverTimerRunning());
}

TEST_F (BarButtonFixture, HoverSurvivesTheMillisecondCounterWrapping)
{
    // 16 ms before the 32-bit counter wraps.
    time.nowMs = 0xFFFFFFF0u;
    button.startHoverAnimation (1.0f);
    // 0xFFFFFFF0 + 75 wraps to 59 as a 32-bit value; the ramp must still count 75 ms, half of 150.
    EXPECT_NEAR (hoverAt (0xFFFFFFF0u + 75u), 0.5f, 1.0e-6f);
    EXPECT_FLOAT_EQ (hoverAt (0xFFFFFFF0u + 150u), 1.0f);
}

TEST_F (BarButtonFixture, MenuHoverLockKeepsTheHoverOn)
{
    // With the lock set the hover stays at 1 on exit, and even an explicit fade to 0 keeps its
    // target at 1.
    button.getProperties().set ("menuHoverLock", true);
    button.mouseEnter (event());
    hoverAt (time.nowMs + 150);
    ASSERT_FLOAT_EQ (button.hoverAmount, 1.0f);

    button.mouseExit (event());
    EXPECT_FALSE (button.hoverAnimating);
    EXPECT_FLOAT_EQ (hoverAt (time.nowMs + 500), 1.0f);

    button.startHoverAnimation (0.0f);
    EXPECT_FLOAT_EQ (button.hoverTo, 1.0f);

    // Clearing the lock lets the next exit fade the hover to 0 in the usual 150 ms.
    button.getProperties().set ("menuHoverLock", false);
    button.mouseExit (event());
    EXPECT_FLOAT_EQ (hoverAt (time.nowMs + 150), 0.0f);
}

TEST_F (BarButtonFixture, ResetHoverStopsAndClears)
{
    button.mouseEnter (event());
    hoverAt (time.nowMs + 100);
    // Called mid-ramp, resetHover must stop the timer and zero both the current and the target
    // amount.
    button.resetHover();
    EXPECT_FALSE (button.hoverAnimating);
    EXPECT_FALSE (button.isHoverTimerRunning());
    EXPECT_EQ (button.hoverAmount, 0.0f);
    EXPECT_EQ (button.hoverTo, 0.0f);
}

TEST_F (BarButtonFixture, RightClickGoesToItsCallbackAndNeverClicks)
{
    ClickCounter counter;
    button.addListener (&counter);
    int rightClicks = 0;
    button.onRightClick = [&] (const juce::MouseEvent& e)
    {
        EXPECT_TRUE (e.mods.isRightButtonDown());
        ++rightClicks;
    };

    // A right press and release calls onRightClick once, sends no click to listeners, leaves no
    // swallowed mouse-up behind and returns the button to normal. A left click afterwards still
    // clicks once.
    const auto right = event (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    button.mouseDown (right);
    button.mouseUp (right);
    EXPECT_EQ (rightClicks, 1);
    EXPECT_EQ (counter.clicks, 0);
    EXPECT_FALSE (button.swallowNextMouseUp);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);

    button.mouseDown (event());
    button.mouseUp (event());
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_EQ (rightClicks, 1);

    // Without a callback a right press only starts the hover.
    button.onRightClick = nullptr;
    button.mouseDown (right);
    button.mouseUp (right);
    EXPECT_EQ (counter.clicks, 1);
    EXPECT_TRUE (button.hoverAnimating);
    button.removeListener (&counter);
}

TEST_F (BarButtonFixture, KeysNeverTriggerIt)
{
    ClickCounter counter;
    button.addListener (&counter);
    // Return and space are not consumed and send no click.
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (counter.clicks, 0);
    button.removeListener (&counter);
}

namespace
{
    // One row per style: the style flags, an optional custom fill, the role property, the hover
    // amount, and the expected fill and text colours in ARGB.
    struct ColourCase
    {
        const char* label;
        bool filled, roleColours, custom, autoContrast, alwaysLight, tints, enabled, selected;
        juce::uint32 customFill;
        const char* role;
        float hover;
        juce::uint32 expectedFill, expectedText;
    };

    // Expected colours follow the button's palette; blends at hover 1 land exactly on the target.
    const ColourCase colourCases[] {
        { "filled default", true, false, false, false, false, false, true, false, 0, "", 0.0f, 0xFF2D2D2D, 0xFFFFFFFF },
        { "filled dark fill hovers to grey", true, false, false, false, false, false, true, false, 0, "", 1.0f, 0xFF4C4C4C, 0xFFFFFFFF },
        { "filled bright fill hovers to white", true, false, true, false, false, false, true, false, 0xFFF2F0E9, "", 1.0f, 0xFFFFFFFF, 0x00000000 },
        { "role colours hover to accent", true, true, false, false, false, false, true, false, 0, "", 1.0f, 0xFFD368AC, 0xFFFFFFFF },
        { "shortcut role on accent fill, any case", true, true, true, false, false, false, true, false, 0xFFD368AC, "SHORTCUT", 1.0f, 0xFFDC91C2, 0x00000000 },
        { "other role on accent fill", true, true, true, false, false, false, true, false, 0xFFD368AC, "menu", 1.0f, 0xFFD368AC, 0x00000000 },
        { "no role on accent fill", true, true, true, false, false, false, true, false, 0xFFD368AC, "", 1.0f, 0xFFD368AC, 0x00000000 },
        { "bright custom fill, auto contrast", true, false, true, true, false, false, true, false, 0xFFF2F0E9, "", 0.0f, 0xFFF2F0E9, 0xFF000000 },
        { "bright custom fill, auto contrast, always light", true, false, true, true, true, false, true, false, 0xFFF2F0E9, "", 0.0f, 0xFFF2F0E9, 0xFFFFFFFF },
        { "auto contrast ignored on shortcut accent", true, true, true, true, false, false, true, false, 0xFFD368AC, "shortcut", 0.0f, 0xFFD368AC, 0x00000000 },
        { "flat default", false, false, false, false, false, false, true, false, 0, "", 0.0f, 0xFF4C4C4C, 0xFF1C1C1C },
        { "flat selected", false, false, false, false, false, false, true, true, 0, "", 0.0f, 0xFF4C4C4C, 0xFFF2F0E9 },
        { "flat tint at rest", false, false, false, false, false, true, true, false, 0, "", 0.0f, 0xFF383838, 0xFF1C1C1C },
        { "flat tint hovered", false, false, false, false, true, true, true, false, 0, "", 1.0f, 0xFF4C4C4C, 0xFFF2F0E9 },
        { "flat disabled selected: dark text, no tint", false, false, false, false, false, true, false, true, 0, "", 1.0f, 0xFF383838, 0xFF1C1C1C },
    };
} // namespace

TEST (BarButtonColours, FillAndTextFollowStyleRoleAndHover)
{
    for (const auto& c : colourCases)
    {
        // A fresh button for each row, so no setting carries over from one row to the next; the
        // label names the failing row.
        BarButton button ("b", juce::Font (12.0f));
        button.filledStyle = c.filled;
        button.useRoleColours = c.roleColours;
        if (c.custom)
            button.setCustomColours (juce::Colour (c.customFill), juce::Colour (0x00000000));
        button.autoContrastText = c.autoContrast;
        button.alwaysLightText = c.alwaysLight;
        button.hoverTintsBackground = c.tints;
        button.setEnabled (c.enabled);
        button.setSelected (c.selected);
        button.getProperties().set ("role", c.role);
        button.hoverAmount = c.hover;

        EXPECT_EQ (button.getCurrentFillColour().getARGB(), c.expectedFill) << c.label;
        EXPECT_EQ (button.getCurrentTextColour().getARGB(), c.expectedText) << c.label;
    }
}

TEST (BarButtonPainting, CornersFollowTheFlagsAndTheOutlineShowsOnHover)
{
    BarButton button ("A", juce::Font (14.0f));
    button.setBounds (0, 0, 80, 30);
    button.setVisible (true);
    const juce::Colour background (0xFF102030);

    // The test expects the first and fourth flags to round the two left corners, where the
    // background shows, while the right corners stay square.
    button.setRoundedCorners (true, false, false, true);
    auto image = UiTest::render (button, background);
    EXPECT_EQ (image.getPixelAt (0, 0), background);
    EXPECT_EQ (image.getPixelAt (0, 29), background);
    // Square corners: the fill reaches the corner pixel (up to edge anti-aliasing).
    EXPECT_TRUE (UiTest::coloursClose (image.getPixelAt (79, 0), juce::Colour (0xFF4C4C4C), 2));
    EXPECT_TRUE (UiTest::coloursClose (image.getPixelAt (79, 29), juce::Colour (0xFF4C4C4C), 2));

    // Radius 0 squares every corner; so do four false flags.
    button.setRoundedCorners (true, true, true, true);
    // A zero radius squares the corners even with every flag set.
    button.setCornerRadius (0.0f);
    image = UiTest::render (button, background);
    EXPECT_TRUE (UiTest::coloursClose (image.getPixelAt (0, 0), juce::Colour (0xFF4C4C4C), 2));
    button.setCornerRadius (12.0f);
    button.setRoundedCorners (false, false, false, false);
    image = UiTest::render (button, background);
    EXPECT_TRUE (UiTest::coloursClose (image.getPixelAt (79, 29), juce::Colour (0xFF4C4C4C), 2));

    // Hovered flat button: a white 1-pixel outline on the edge, nothing inside.
    button.hoverAmount = 1.0f;
    image = UiTest::render (button, background);
    // The outline pixel is compared with a wide tolerance of 70, since it is blended over the
    // fill; the fill three pixels in stays unchanged.
    EXPECT_TRUE (UiTest::coloursClose (image.getPixelAt (40, 0), juce::Colours::white, 70)) << image.getPixelAt (40, 0).toDisplayString (true);
    EXPECT_EQ (image.getPixelAt (40, 3), juce::Colour (0xFF4C4C4C));

    // With the outline hidden, the top edge shows plain fill even while hovered.
    button.setHoverOutlineVisible (false);
    image = UiTest::render (button, background);
    EXPECT_EQ (image.getPixelAt (40, 0), juce::Colour (0xFF4C4C4C));
}

TEST (BarButtonPainting, TextInsetWiderThanHalfTheButtonDrawsNoText)
{
    BarButton button ("WWWWWWWW", juce::Font (16.0f));
    button.setButtonText ("WWWWWWWW");
    // Light text on the dark fill makes the glyphs the only pixels brighter than 0.6.
    button.alwaysLightText = true;
    button.setBounds (0, 0, 60, 24);
    button.setVisible (true);

    auto countLight = [] (const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        return n;
    };

    // More than 10 light pixels shows that text is drawn at first. An inset of 40 on a 60-pixel
    // button is more than half its width, and then no text is drawn.
    EXPECT_GT (countLight (UiTest::render (button)), 10);
    button.textInset = 40;
    EXPECT_EQ (countLight (UiTest::render (button)), 0);
}
