/*
 * Checks the small controls one at a time. ToggleImageButton is tested against a bool parameter
 * through ButtonParameterAttachment and against rendered pixels. ZelmorPanelToggleHitboxButton is
 * tested for its hover fade under a fake clock, and InfoPanel for the corners and centre of its
 * render. Clicks go through click below, which calls the mouse handlers directly rather than
 * posting events. Pixels come from UiTest::render over a known background colour.
 */
#include "ui/components/InfoPanel.h"
#include "ui/components/ToggleImageButton.h"
#include "ui/components/ZelmorPanelToggleHitboxButton.h"

#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image solidImage (juce::Colour colour, int size = 16)
    {
        // Cleared to transparent and then filled opaque, so every pixel is the given colour.
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        g.fillAll (colour);
        return image;
    }

    /** A left click delivered as the framework delivers it, through the component's handlers. */
    void click (juce::Button& button)
    {
        // Through the Component reference the handlers are reached by virtual dispatch, so the
        // button's own overrides run.
        auto& component = static_cast<juce::Component&> (button);
        component.mouseDown (UiTest::mouseAt (button, { 5.0f, 5.0f }));
        // Empty modifiers mean no button is held at the release, which completes the click.
        component.mouseUp (UiTest::mouseAt (button, { 5.0f, 5.0f }, {}));
    }
} // namespace

TEST (ToggleImageButton, AClickTogglesTheAttachedParameter)
{
    // The bypass foot switch as the editor wires it: a button attachment and no listener.
    UiTest::ParameterHarness host { std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "bypassOn", 1 }, "Bypass", false) };
    ToggleImageButton button ("bypass");
    button.imageOnlyWhileDown = true;
    button.setBounds (0, 0, 48, 48);
    button.setVisible (true);
    juce::ButtonParameterAttachment attachment (host.parameter(), button);
    host.events.clear();

    // Each click opens and closes one gesture and flips the parameter. The value is normalised, so
    // above 0.5 means on.
    click (button);
    EXPECT_GT (host.parameter().getValue(), 0.5f);
    EXPECT_TRUE (button.getToggleState());

    click (button);
    EXPECT_LT (host.parameter().getValue(), 0.5f);
    EXPECT_FALSE (button.getToggleState());

    EXPECT_EQ (host.gestureCount, 2);
    EXPECT_EQ (host.openGestures, 0);

    // Host automation shows on the button without writing back.
    host.events.clear();
    // Sets the parameter as the host would, then runs the message loop for 20 ms so the
    // attachment's asynchronous update reaches the button.
    host.parameter().setValueNotifyingHost (1.0f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (button.getToggleState());
    // The count is unchanged, because the button followed the parameter without starting a gesture
    // of its own.
    EXPECT_EQ (host.gestureCount, 2);
}

TEST (ToggleImageButton, DrawsOnlyWhileDownWhenAskedAndFallsBackToTheOtherImage)
{
    ToggleImageButton button ("toggle");
    button.setBounds (0, 0, 20, 20);
    button.setVisible (true);
    button.onImage = solidImage (juce::Colours::red);
    button.imageOnlyWhileDown = true;
    const juce::Colour background (0xFF000000);

    // With imageOnlyWhileDown set and the button up, nothing is drawn over the background.
    EXPECT_EQ (UiTest::render (button, background).getPixelAt (10, 10), background);

    button.setState (juce::Button::buttonDown);
    // Red at 0.85 opacity over black gives 255 x 0.85 = 216.75, about 0xD9, so the check allows a
    // tolerance of 2.
    const auto down = UiTest::render (button, background).getPixelAt (10, 10);
    EXPECT_TRUE (UiTest::coloursClose (down, juce::Colour (0xFFD90000), 2)) << "opacity 0.85 while down: " << down.toDisplayString (true);

    button.imageOnlyWhileDown = false;
    button.setState (juce::Button::buttonNormal);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (UiTest::render (button, background).getPixelAt (10, 10), juce::Colours::red) << "off state draws onImage when offImage is missing";

    button.offImage = solidImage (juce::Colours::blue);
    EXPECT_EQ (UiTest::render (button, background).getPixelAt (10, 10), juce::Colours::blue);
    button.setToggleState (true, juce::dontSendNotification);
    // Toggled on, the button draws onImage again.
    EXPECT_EQ (UiTest::render (button, background).getPixelAt (10, 10), juce::Colours::red);

    ToggleImageButton empty ("empty");
    empty.setBounds (0, 0, 20, 20);
    empty.setVisible (true);
    empty.offText = "TEXT";
    EXPECT_EQ (UiTest::render (empty, background).getPixelAt (10, 10), background) << "no image: no text either";
}

TEST (ToggleImageButton, NeverTakesTheKeyboardFocus)
{
    ToggleImageButton button ("toggle");
    EXPECT_FALSE (button.getWantsKeyboardFocus());
    EXPECT_TRUE (button.isToggleable());
}

TEST (ZelmorPanelToggleHitboxButton, HoverFadesWithASmoothstep)
{
    UiTest::FakeTime time;
    ZelmorPanelToggleHitboxButton hitbox;
    hitbox.clock = time.clock();
    hitbox.setBounds (0, 0, 100, 40);
    hitbox.setVisible (true);

    time.nowMs = 7000;
    // Entering at 7000 starts a 150 ms fade: half way at 75 ms, then complete and no longer
    // animating at 150.
    hitbox.mouseEnter (UiTest::mouseAt (hitbox, { 5.0f, 5.0f }, {}));
    hitbox.tick (7075);
    EXPECT_NEAR (hitbox.hoverAmount, 0.5f, 1.0e-5f);
    hitbox.tick (7150);
    EXPECT_EQ (hitbox.hoverAmount, 1.0f);
    EXPECT_FALSE (hitbox.hoverAnimating);

    time.nowMs = 8000;
    hitbox.mouseExit (UiTest::mouseAt (hitbox, { 5.0f, 5.0f }, {}));
    // 30 ms into the fade-out is t = 0.2. Smoothstep 3t² - 2t³ gives 0.12 - 0.016 = 0.104, so the
    // amount is 1 - 0.104 = 0.896.
    hitbox.tick (8030);
    EXPECT_NEAR (hitbox.hoverAmount, 1.0f - 0.104f, 1.0e-4f);

    // A press fades back in from where the fade out is.
    time.nowMs = 8030;
    // Pressing at the same moment restarts the fade from the current 0.896 toward 1.
    hitbox.mouseDown (UiTest::mouseAt (hitbox, { 5.0f, 5.0f }));
    EXPECT_NEAR (hitbox.hoverFrom, 0.896f, 1.0e-4f);
    EXPECT_EQ (hitbox.hoverTo, 1.0f);
    hitbox.mouseUp (UiTest::mouseAt (hitbox, { 5.0f, 5.0f }, {}));
}

TEST (ZelmorPanelToggleHitboxButton, ClicksReachItsOwner)
{
    ZelmorPanelToggleHitboxButton hitbox;
    hitbox.setBounds (0, 0, 100, 40);
    hitbox.setVisible (true);
    int clicks = 0;
    hitbox.onClick = [&]
    { ++clicks; };
    // The helper's down and up must trigger onClick exactly once.
    click (hitbox);
    EXPECT_EQ (clicks, 1);
}

TEST (InfoPanel, PaintsTheCardWithRoundedCornersOnly)
{
    InfoPanel panel;
    panel.setBounds (0, 0, 240, 180);
    const juce::Colour background (0xFFC0C0C0);
    const auto image = UiTest::render (panel, background);
    // The corner pixels keep the background, which the rounded corners leave unpainted, while the
    // centre must be dark.
    EXPECT_EQ (image.getPixelAt (0, 0), background);
    EXPECT_EQ (image.getPixelAt (239, 179), background);
    EXPECT_LT (image.getPixelAt (120, 90).getBrightness(), 0.3f);
}
