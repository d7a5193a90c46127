/*
 * Checks the knob text helpers. removeNegativeZeroSign drops a minus sign in front of a zero
 * number. SmallKnobTextOverlay builds a value text from its slider and display mode, and runs a
 * dragging, released, fadingBack and idle state machine advanced by explicit millisecond ticks.
 * EphemeralOverlay flashes or fades its alpha from a clock taken from a fake time source, and
 * hides once the alpha reaches 0; it also rounds its corners.
 */
#include "ui/components/EphemeralOverlay.h"
#include "ui/components/InteractiveSlider.h"
#include "ui/components/RemoveNegativeZeroSign.h"
#include "ui/components/SmallKnobTextOverlay.h"

#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

TEST (RemoveNegativeZeroSign, DropsTheSignOfZeroOnly)
{
    // Only a leading number made of digits, with an optional point or comma and more zeros, counts
    // as zero. "-.0", a bare "-" and "-dB" keep their sign, as do non-zero values such as
    // "-0.001". "-0.0-1" shows that only the first number is examined.
    const std::pair<const char*, const char*> cases[] {
        { "-0", "0" },
        { "-0.00", "0.00" },
        { "-0,0 dB", "0,0 dB" },
        { "-0.0 dB", "0.0 dB" },
        { "-0.5", "-0.5" },
        { "-0.001 dB", "-0.001 dB" },
        { "-12", "-12" },
        { "-.0", "-.0" },
        { "-", "-" },
        { "-dB", "-dB" },
        { "0.0", "0.0" },
        { "", "" },
        { "-0.0-1", "0.0-1" },
    };

    for (const auto& [in, out] : cases)
        EXPECT_EQ (removeNegativeZeroSign (in), juce::String (out)) << in;
}

namespace
{
    struct ValueTextCase
    {
        const char* label;
        int displayMode;
        double value;
        const char* functionText; // null: no text-from-value function
        const char* expected;
    };

    // Mode 1 shows the raw value as a whole percent, rounded half to even, and ignores the text
    // function. Mode 0 trims the function's text, upper-cases any "off", keeps text that already
    // ends in hz in any case, and otherwise appends "hz". With no function, the value is rounded
    // to whole hertz, so 99.7 becomes 100hz.
    const ValueTextCase valueTextCases[] {
        { "percent rounds", 1, 12345.6, nullptr, "12346%" },
        { "percent half to even, down", 1, 2.5, nullptr, "2%" },
        { "percent half to even, up", 1, 3.5, nullptr, "4%" },
        { "percent ignores the text function", 1, 40.0, "forty", "40%" },
        { "off in any case, trimmed", 0, 0.0, "  Off  ", "OFF" },
        { "hertz text kept", 0, 250.0, "250 Hz", "250 Hz" },
        { "hz appended", 0, 250.0, "250", "250hz" },
        { "trailing HZ kept", 0, 250.0, " 250HZ ", "250HZ" },
        { "no function: whole hertz", 0, 99.7, nullptr, "100hz" },
    };
} // namespace

TEST (SmallKnobTextOverlay, ValueTextsFollowTheModeAndTheSlidersText)
{
    for (const auto& c : valueTextCases)
    {
        juce::Slider slider;
        // The wide range keeps setValue from clamping the larger test values such as 12345.6.
        slider.setRange (0.0, 20000.0);
        slider.setValue (c.value, juce::dontSendNotification);

        if (c.functionText != nullptr)
        {
            const juce::String text (c.functionText);
            slider.textFromValueFunction = [text] (double)
            { return text; };
        }

        SmallKnobTextOverlay overlay;
        overlay.slider = &slider;
        overlay.displayMode = c.displayMode;
        EXPECT_EQ (overlay.getValueText(), juce::String (c.expected)) << c.label;
    }

    // With no slider set, the value text is empty.
    SmallKnobTextOverlay alone;
    EXPECT_TRUE (alone.getValueText().isEmpty());
}

TEST (SmallKnobTextOverlay, ForgetsASliderThatIsDestroyedFirst)
{
    SmallKnobTextOverlay overlay;
    {
        juce::Slider slider;
        overlay.slider = &slider;
    }
    // The overlay must not read the dead slider: once it is destroyed, the text comes back empty.
    EXPECT_TRUE (overlay.getValueText().isEmpty());
}

TEST (SmallKnobTextOverlay, HoldsTheValueThenFadesBackToTheName)
{
    juce::Slider slider;
    slider.setRange (0.0, 100.0);
    SmallKnobTextOverlay overlay;
    overlay.slider = &slider;
    overlay.displayMode = 1;

    slider.setValue (20.0, juce::dontSendNotification);
    overlay.valueChanged();
    // Text is only set once a drag has started, so a value change before dragStarted leaves it
    // empty.
    EXPECT_TRUE (overlay.valueText.isEmpty()) << "outside a drag a value change shows nothing";

    overlay.dragStarted();
    EXPECT_EQ (overlay.state, SmallKnobTextOverlay::dragging);
    EXPECT_EQ (overlay.valueAlpha, 1.0f);
    EXPECT_EQ (overlay.valueText, "20%");

    slider.setValue (30.0, juce::dontSendNotification);
    overlay.valueChanged();
    EXPECT_EQ (overlay.valueText, "30%");

    const juce::uint32 t0 = 5000;
    overlay.dragEnded (t0);
    EXPECT_EQ (overlay.state, SmallKnobTextOverlay::released);

    struct Step
    {
        juce::uint32 at;
        int state;
        float alpha;
    };

    // After dragEnded the value stays at alpha 1 for 1500 ms, then fades linearly over 150 ms. At
    // +1575 it is halfway, at 0.5; at +1649, 1/150 of the fade is left; at +1650 the state becomes
    // idle at 0.
    const Step timeline[] {
        { t0 + 16, SmallKnobTextOverlay::released, 1.0f },
        { t0 + 1499, SmallKnobTextOverlay::released, 1.0f },
        { t0 + 1500, SmallKnobTextOverlay::fadingBack, 1.0f },
        { t0 + 1575, SmallKnobTextOverlay::fadingBack, 0.5f },
        { t0 + 1649, SmallKnobTextOverlay::fadingBack, 1.0f / 150.0f },
        { t0 + 1650, SmallKnobTextOverlay::idle, 0.0f },
        { t0 + 4000, SmallKnobTextOverlay::idle, 0.0f },
    };

    for (const auto& step : timeline)
    {
        overlay.tick (step.at);
        EXPECT_EQ (overlay.state, step.state) << step.at - t0;
        EXPECT_NEAR (overlay.valueAlpha, step.alpha, 1.0e-5f) << step.at - t0;
    }

    // A new drag during the fade shows the value at full opacity at once.
    overlay.dragStarted();
    overlay.dragEnded (t0 + 10000);
    overlay.tick (t0 + 11500);
    // 11540 is 40 ms into the 150 ms fade, so the state is still fadingBack.
    overlay.tick (t0 + 11540);
    ASSERT_EQ (overlay.state, SmallKnobTextOverlay::fadingBack);
    overlay.dragStarted();
    EXPECT_EQ (overlay.state, SmallKnobTextOverlay::dragging);
    EXPECT_EQ (overlay.valueAlpha, 1.0f);

    // dragEnded outside a drag changes nothing.
    SmallKnobTextOverlay idle;
    // dragEnded without a drag leaves the state idle.
    idle.dragEnded (7);
    EXPECT_EQ (idle.state, SmallKnobTextOverlay::idle);
}

TEST (SmallKnobTextOverlay, FollowsARealKnobDrag)
{
    InteractiveSlider knob;
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setRange (0.0, 100.0);
    knob.setValue (50.0, juce::dontSendNotification);
    knob.setBounds (0, 0, 40, 40);
    knob.setVisible (true);

    SmallKnobTextOverlay overlay;
    overlay.slider = &knob;
    overlay.displayMode = 1;
    knob.onDragStart = [&]
    { overlay.dragStarted(); };
    knob.onValueChange = [&]
    { overlay.valueChanged(); };
    knob.onDragEnd = [&]
    { overlay.dragEnded (9000); };

    // mouseDown already fires onDragStart, so the current value shows as text before any movement.
    knob.mouseDown (UiTest::mouseAt (knob, { 20.0f, 20.0f }));
    EXPECT_EQ (overlay.valueText, "50%");
    knob.mouseDrag (UiTest::mouseAt (knob, { 20.0f, 0.0f }, UiTest::leftButton(), 1, { 20.0f, 20.0f }, true));
    EXPECT_EQ (overlay.valueText, "54%") << "20 pixels of 500 are 4 %";
    // The mouse-up fires onDragEnd, which records the time handed to dragEnded as releasedAtMs.
    knob.mouseUp (UiTest::mouseAt (knob, { 20.0f, 0.0f }, {}, 1, { 20.0f, 20.0f }, true));
    EXPECT_EQ (overlay.state, SmallKnobTextOverlay::released);
    EXPECT_EQ (overlay.releasedAtMs, 9000u);
}

namespace
{
    struct OverlayFixture : ::testing::Test
    {
        UiTest::FakeTime time;
        EphemeralOverlay overlay;

        OverlayFixture()
        {
            // The overlay reads time through this clock, so tests move time by setting time.nowMs
            // and passing tick times.
            overlay.clock = time.clock();
            overlay.setBounds (0, 0, 40, 20);
        }
    };
} // namespace

TEST_F (OverlayFixture, FlashLimitsItsArguments)
{
    // flash takes fade-in ms, fade-out ms, peak alpha and repeat count. Here each argument is
    // raised or lowered into range: both durations to at least 1, the peak to at most 1, and the
    // repeats to at least 1. The overlay becomes visible at alpha 0 with its phase starting now.
    overlay.flash (0, -5, 1.7f, 0);
    EXPECT_EQ (overlay.mode, 0);
    EXPECT_EQ (overlay.fadeInMs, 1);
    EXPECT_EQ (overlay.fadeOutMs, 1);
    EXPECT_EQ (overlay.peakAlpha, 1.0f);
    EXPECT_EQ (overlay.repeatsLeft, 1);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    EXPECT_EQ (overlay.phaseStartMs, time.nowMs);
}

TEST_F (OverlayFixture, RepeatedFlashStaysVisibleBetweenFlashesThenHides)
{
    time.nowMs = 1000;
    overlay.flash (50, 300, 0.4f, 3);

    struct Step
    {
        juce::uint32 at;
        float alpha;
        bool visible;
        int repeatsLeft;
    };

    // Each phase restarts at the tick that ended the previous one.
    const Step timeline[] {
        { 1025, 0.2f, true, 3 },
        { 1050, 0.4f, true, 3 }, // peak: the fade out starts here
        { 1200, 0.2f, true, 3 },
        { 1350, 0.0f, true, 2 }, // first flash done, next fade in starts
        { 1375, 0.2f, true, 2 },
        { 1400, 0.4f, true, 2 },
        { 1700, 0.0f, true, 1 },
        { 1750, 0.4f, true, 1 },
        { 1900, 0.2f, true, 1 },
        { 2050, 0.0f, false, 0 },
        { 2100, 0.0f, false, 0 },
    };

    for (const auto& step : timeline)
    {
        overlay.tick (step.at);
        // The tolerance of half a 1/255 step allows for the component holding its alpha in 8 bits.
        EXPECT_NEAR (overlay.getAlpha(), step.alpha, 0.5f / 255.0f + 1.0e-6f) << step.at;
        EXPECT_EQ (overlay.isVisible(), step.visible) << step.at;
        EXPECT_EQ (overlay.repeatsLeft, step.repeatsLeft) << step.at;
    }
}

// Fade-in goes linearly from phaseStartAlpha to peakAlpha over fadeInMs and then holds. 50 ms of
// 100 gives 0.3, and 100 ms gives 0.6.
TEST_F (OverlayFixture, FadeInAndHoldThenFadeOutAndHide)
{
    // Modes 1 and 2 are driven by the owner writing the fields.
    overlay.mode = EphemeralOverlay::fadeInAndHold;
    overlay.fadeInMs = 100;
    overlay.fadeOutMs = 200;
    overlay.peakAlpha = 0.6f;
    overlay.fadingOut = false;
    overlay.phaseStartMs = 2000;
    overlay.phaseStartAlpha = 0.0f;
    overlay.setAlpha (0.0f);
    overlay.setVisible (true);

    overlay.tick (2050);
    EXPECT_NEAR (overlay.getAlpha(), 0.3f, 0.5f / 255.0f);
    overlay.tick (2100);
    EXPECT_NEAR (overlay.getAlpha(), 0.6f, 0.5f / 255.0f);
    overlay.tick (9000);
    EXPECT_NEAR (overlay.getAlpha(), 0.6f, 0.5f / 255.0f);
    EXPECT_TRUE (overlay.isVisible());

    overlay.mode = EphemeralOverlay::fadeOutAndHide;
    overlay.fadingOut = true;
    overlay.phaseStartAlpha = overlay.getAlpha();
    overlay.phaseStartMs = 9000;
    overlay.tick (9100);
    // Fade-out goes linearly from the held 0.6 to 0 over fadeOutMs, so 100 ms of 200 gives 0.3.
    // The overlay hides on reaching 0.
    EXPECT_NEAR (overlay.getAlpha(), 0.3f, 1.0f / 255.0f);
    EXPECT_TRUE (overlay.isVisible());
    overlay.tick (9200);
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    EXPECT_FALSE (overlay.isVisible());
}

TEST_F (OverlayFixture, HiddenAtZeroAlphaIgnoresTicks)
{
    overlay.mode = EphemeralOverlay::fadeInAndHold;
    overlay.phaseStartMs = 0;
    // The overlay was never made visible, so the tick leaves it hidden at alpha 0 even in a
    // fade-in mode.
    overlay.tick (5000);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
}

TEST_F (OverlayFixture, CornerRadiusZeroFillsAPlainRectangle)
{
    overlay.overlayColour = juce::Colours::white;
    overlay.setAlpha (1.0f);
    overlay.setVisible (true);
    const juce::Colour background (0xFF000000);

    auto image = UiTest::render (overlay, background);
    // The default corner radius is non-zero, so the corner pixel shows the background.
    EXPECT_EQ (image.getPixelAt (0, 0), background);

    overlay.cornerRadius = 0.0f;
    image = UiTest::render (overlay, background);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::white);

    overlay.cornerRadius = 12.0f;
    // Turning off all four rounding flags squares every corner even though the radius is 12.
    overlay.roundTopLeft = overlay.roundTopRight = overlay.roundBottomLeft = overlay.roundBottomRight = false;
    image = UiTest::render (overlay, background);
    EXPECT_EQ (image.getPixelAt (39, 19), juce::Colours::white);
}
