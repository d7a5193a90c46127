/*
 * Drives InteractiveSlider and IOVerticalSlider with synthesized mouse and wheel events, then
 * checks the values and host gestures they produce. Each fixture binds a slider to a float
 * parameter held by UiTest::ParameterHarness through SliderParameterAttachment. It then clears the
 * harness log, so only the test's own begin, value and end events are counted. The press, drag and
 * release helpers all put the pointer at x 30 and pass the press position as the drag origin, so
 * one gesture is a press, some drags and a release sharing that origin. IOVerticalSlider tests
 * also inject a fake clock and call tick directly to step the label timeline.
 */
#include "ui/components/IOVerticalSlider.h"
#include "ui/components/InteractiveSlider.h"

#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    using UiTest::leftButton;
    using UiTest::mouseAt;

    // Raw modifier flags; the helpers below combine them with the left-button flag through
    // leftButton.
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    /** A knob bound to a 0..100 parameter through the framework's attachment, as the editor
        binds it. */
    struct KnobFixture : ::testing::Test
    {
        // Range 0 to 100 with default 40, which is also the value the fixture sets as the
        // Alt-click and double-click return value.
        UiTest::ParameterHarness host { std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "mix", 1 }, "Mix", juce::NormalisableRange<float> (0.0f, 100.0f), 40.0f) };
        std::unique_ptr<InteractiveSlider> knob = std::make_unique<InteractiveSlider>();
        std::unique_ptr<juce::SliderParameterAttachment> attachment;

        KnobFixture()
        {
            knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            knob->setBounds (0, 0, 60, 60);
            knob->setVisible (true);
            attachment = std::make_unique<juce::SliderParameterAttachment> (host.parameter(), *knob);
            // Alt is the reset modifier and 40 the reset value;
            // AltClickAndDoubleClickResetInsideOneGesture relies on both.
            knob->setDoubleClickReturnValue (true, 40.0, juce::ModifierKeys::altModifier);
            // Drops whatever building the attachment logged, so the assertions see only the events
            // the test's gestures produce.
            host.events.clear();
        }

        ~KnobFixture() override
        {
            // Detaches the attachment from the parameter and the knob explicitly, while both still
            // exist.
            attachment.reset();
        }

        // Reads the parameter's normalised value back in the 0 to 100 range, so results are
        // checked on the host side rather than on the slider.
        float value() { return host.parameter().convertFrom0to1 (host.parameter().getValue()); }

        void press (float y, int mods = 0) { knob->mouseDown (mouseAt (*knob, { 30.0f, y }, leftButton (mods), 1, { 30.0f, y })); }
        // The mouse-down position is fromY, so the slider measures the whole distance from the
        // press, not the step since the last drag.
        void drag (float fromY, float y, int mods = 0) { knob->mouseDrag (mouseAt (*knob, { 30.0f, y }, leftButton (mods), 1, { 30.0f, fromY }, true)); }
        void release (float fromY, float y) { knob->mouseUp (mouseAt (*knob, { 30.0f, y }, {}, 1, { 30.0f, fromY }, true)); }
    };
} // namespace

TEST_F (KnobFixture, DragMoves500PixelsForTheFullRangeInOneGesture)
{
    // At 500 pixels for 100 units each pixel is worth 0.2. So 50 pixels up from y 30 gives 40 + 10
    // = 50, and 100 pixels down gives 40 - 20 = 20.
    press (30.0f);
    drag (30.0f, -20.0f);
    EXPECT_NEAR (value(), 50.0f, 1.0e-3f);
    drag (30.0f, 130.0f);
    EXPECT_NEAR (value(), 20.0f, 1.0e-3f);
    release (30.0f, 130.0f);

    // One press-to-release pair must open exactly one gesture, never nest a second, and leave none
    // open.
    EXPECT_EQ (host.gestureCount, 1);
    EXPECT_EQ (host.maxOpenGestures, 1);
    EXPECT_EQ (host.openGestures, 0);
    EXPECT_EQ (host.events.front(), "begin");
    EXPECT_EQ (host.events.back(), "end");
}

TEST_F (KnobFixture, FineDragIsChosenAtThePressAndKeptWhenShiftChanges)
{
    // Shift at the press: 4000 pixels for the full range, whatever Shift does later.
    press (30.0f, shift);
    // At 4000 pixels for 100 units each pixel is worth 0.025. So 40 pixels up gives 41, and 80
    // pixels with Shift released gives 42.
    drag (30.0f, -10.0f, shift);
    EXPECT_NEAR (value(), 41.0f, 1.0e-3f);
    drag (30.0f, -10.0f);
    EXPECT_NEAR (value(), 41.0f, 1.0e-3f) << "releasing Shift mid-drag must not jump";
    drag (30.0f, -50.0f);
    EXPECT_NEAR (value(), 42.0f, 1.0e-3f);
    release (30.0f, -50.0f);

    // No Shift at the press: pressing Shift mid-drag keeps the coarse scale.
    press (30.0f);
    // This press starts at 42; 10 pixels up at the coarse 0.2 per pixel gives 44.
    drag (30.0f, 20.0f);
    EXPECT_NEAR (value(), 44.0f, 1.0e-3f);
    drag (30.0f, 20.0f, shift);
    EXPECT_NEAR (value(), 44.0f, 1.0e-3f) << "pressing Shift mid-drag must not jump";
    release (30.0f, 20.0f);

    // Other modifiers mid-drag do not switch to velocity dragging either.
    press (30.0f);
    drag (30.0f, 20.0f);
    const auto before = value();
    // Ctrl held for one drag step and then released must leave the value where it was.
    drag (30.0f, 20.0f, juce::ModifierKeys::ctrlModifier);
    drag (30.0f, 20.0f);
    EXPECT_NEAR (value(), before, 1.0e-3f);
    release (30.0f, 20.0f);

    // Three presses make three gestures, each closed before the next one opens.
    EXPECT_EQ (host.gestureCount, 3);
    EXPECT_EQ (host.maxOpenGestures, 1);
    EXPECT_EQ (host.openGestures, 0);
}

TEST_F (KnobFixture, AltClickAndDoubleClickResetInsideOneGesture)
{
    // Moves the value away from the reset value so the reset is visible, then clears the log so
    // only the click is recorded.
    host.parameter().setValueNotifyingHost (host.parameter().convertTo0to1 (75.0f));
    host.events.clear();

    press (30.0f, alt);
    release (30.0f, 30.0f);
    EXPECT_NEAR (value(), 40.0f, 1.0e-3f);
    // The reset arrives as a single value change wrapped in its own gesture.
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin", "value", "end" }));

    host.parameter().setValueNotifyingHost (host.parameter().convertTo0to1 (75.0f));
    host.events.clear();
    // A click count of 2 makes this a double-click event.
    knob->mouseDoubleClick (mouseAt (*knob, { 30.0f, 30.0f }, leftButton(), 2));
    EXPECT_NEAR (value(), 40.0f, 1.0e-3f);
    EXPECT_EQ (host.events, (std::vector<std::string> { "begin", "value", "end" }));
}

TEST_F (KnobFixture, WheelIsOneGesturePerEventAndNothingDuringADrag)
{
    // A lone wheel step raises the value from 40 and must open and close a gesture by itself.
    knob->mouseWheelMove (mouseAt (*knob, { 30.0f, 30.0f }, {}, 1, {}, false, 100), UiTest::wheel (0.1f));
    EXPECT_GT (value(), 40.0f);
    EXPECT_EQ (host.events.front(), "begin");
    EXPECT_EQ (host.events.back(), "end");
    EXPECT_EQ (host.gestureCount, 1);

    press (30.0f);
    // The value before the wheel event; the wheel must leave it untouched while the drag is open.
    const auto during = value();
    // The framework's wheel handler refuses events with a button down; this one claims none.
    knob->mouseWheelMove (mouseAt (*knob, { 30.0f, 30.0f }, {}, 1, {}, false, 200), UiTest::wheel (0.5f));
    EXPECT_EQ (value(), during);
    // No second gesture may open on top of the one the press opened.
    EXPECT_EQ (host.maxOpenGestures, 1);
    release (30.0f, 30.0f);
    EXPECT_EQ (host.openGestures, 0);
}

TEST_F (KnobFixture, EndDragClosesAnOpenGestureOnce)
{
    press (30.0f);
    drag (30.0f, 0.0f);
    ASSERT_EQ (host.openGestures, 1);
    // endDrag closes the open gesture. The second call and the later release must not close it
    // again, which would drive openGestures below zero.
    knob->endDrag();
    EXPECT_EQ (host.openGestures, 0);
    knob->endDrag();
    release (30.0f, 0.0f);
    EXPECT_EQ (host.openGestures, 0);
    EXPECT_EQ (host.gestureCount, 1);
}

TEST (InteractiveSliderLifetime, DestroyingItMidDragEndsTheDrag)
{
    // Counts the slider's own drag callbacks, with no parameter attachment involved.
    struct DragLog : juce::Slider::Listener
    {
        int started = 0, ended = 0;
        void sliderValueChanged (juce::Slider*) override {}
        void sliderDragStarted (juce::Slider*) override { ++started; }
        void sliderDragEnded (juce::Slider*) override { ++ended; }
    } log;

    auto knob = std::make_unique<InteractiveSlider>();
    knob->setRange (0.0, 1.0);
    knob->setBounds (0, 0, 40, 40);
    knob->setVisible (true);
    knob->addListener (&log);
    knob->mouseDown (mouseAt (*knob, { 20.0f, 20.0f }));
    ASSERT_TRUE (knob->isDragOpen());

    // Destroying the slider while its drag is open must report exactly one drag end to the
    // listener.
    knob.reset();
    EXPECT_EQ (log.started, 1);
    EXPECT_EQ (log.ended, 1);
}

TEST (InteractiveSlider, ShowsNoTextBox)
{
    InteractiveSlider knob;
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE (knob.isTextBoxEditable());
}

// ---- IOVerticalSlider ------------------------------------------------------------------------

namespace
{
    // One expected layout for a given size and thumb size: radius, track top and height, the rows
    // the hit test accepts, and the text box.
    struct GeometryCase
    {
        int w, h, thumb;
        int radius, top, trackH, hitTop, hitBottom; // hit rows hitTop .. hitBottom - 1
        juce::Rectangle<int> textBox;
    };

    // In every row hitTop is top minus radius and hitBottom is top plus trackH plus radius, e.g.
    // 14 - 14 = 0 and 14 + 210 + 14 = 238 in the first row. The radii equal the rounded three
    // quarters of the thumb plus 2 (thumb 16 gives 12 + 2 = 14), and the 60-wide text box is
    // centred on the width (width 40 gives x -10).
    const GeometryCase geometryCases[] {
        { 60, 300, 16, 14, 14, 210, 0, 238, { 0, 224, 60, 60 } },
        { 60, 40, 16, 14, 0, 0, -14, 14, { 0, -26, 60, 60 } },
        { 40, 200, 16, 14, 14, 110, 0, 138, { -10, 124, 60, 60 } },
        { 60, 300, 2, 4, 4, 232, 0, 240, { 0, 238, 60, 60 } }, // 0.75 * 2 = 1.5 rounds to 2
        { 60, 300, 6, 6, 6, 228, 0, 240, { 0, 234, 60, 60 } }, // 4.5 rounds to 4 (half to even)
        { 60, 70, 16, 14, 10, 0, -4, 24, { 0, -6, 60, 60 } }, // little room above the text
    };
} // namespace

TEST (IOVerticalSliderGeometry, TrackThumbHitAreaAndTextBox)
{
    for (const auto& c : geometryCases)
    {
        // computeGeometry is static, so the layout is checked without a component.
        const auto geo = IOVerticalSlider::computeGeometry (c.w, c.h, c.thumb);
        const auto label = juce::String (c.w) + "x" + juce::String (c.h) + " thumb " + juce::String (c.thumb);
        EXPECT_EQ (geo.thumbRadius, c.radius) << label;
        EXPECT_EQ (geo.top, c.top) << label;
        EXPECT_EQ (geo.trackH, c.trackH) << label;
        EXPECT_EQ (geo.track, juce::Rectangle<int> (0, c.top, c.w, c.trackH)) << label;
        EXPECT_EQ (geo.textBox, c.textBox) << label;

        // A fresh slider for each case, given the same size and thumb, so its hit test can be
        // compared with the expected rows.
        IOVerticalSlider slider ("IN");
        slider.setThumbSize (c.thumb);
        slider.setSize (c.w, c.h);
        // Negative hitTop rows lie above the component, so the first row to probe is clamped to 0.
        const auto firstHitRow = juce::jmax (0, c.hitTop);
        EXPECT_TRUE (slider.hitTest (0, firstHitRow)) << label;
        EXPECT_TRUE (slider.hitTest (c.w - 1, c.hitBottom - 1)) << label;
        // The row just past hitBottom, and the columns just outside 0 to w - 1, must all miss.
        EXPECT_FALSE (slider.hitTest (0, c.hitBottom)) << label;
        EXPECT_FALSE (slider.hitTest (c.w, firstHitRow)) << label;
        EXPECT_FALSE (slider.hitTest (-1, firstHitRow)) << label;
    }
}

namespace
{
    struct GainFixture : ::testing::Test
    {
        UiTest::FakeTime time;
        UiTest::ParameterHarness host { std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { "inputGain", 1 }, "Input", juce::NormalisableRange<float> (-30.0f, 30.0f), 0.0f) };
        IOVerticalSlider slider { "IN" };
        std::unique_ptr<juce::SliderParameterAttachment> attachment;

        GainFixture()
        {
            // The slider reads time from the fake clock, so the tests set nowMs for presses and
            // pass times to tick directly.
            slider.clock = time.clock();
            // Same 60 x 300 size as the first geometry case, so the track spans y 14 to 224.
            slider.setBounds (0, 0, 60, 300);
            slider.setVisible (true);
            attachment = std::make_unique<juce::SliderParameterAttachment> (host.parameter(), slider);
            host.events.clear();
        }

        ~GainFixture() override
        {
            attachment.reset();
        }

        float value() { return host.parameter().convertFrom0to1 (host.parameter().getValue()); }

        void press (float y, int mods = 0) { slider.mouseDown (mouseAt (slider, { 30.0f, y }, leftButton (mods), 1, { 30.0f, y })); }
        void drag (float fromY, float y, int mods = 0) { slider.mouseDrag (mouseAt (slider, { 30.0f, y }, leftButton (mods), 1, { 30.0f, fromY }, true)); }
        void release (float fromY, float y) { slider.mouseUp (mouseAt (slider, { 30.0f, y }, {}, 1, { 30.0f, fromY }, true)); }
    };
} // namespace

TEST_F (GainFixture, PlainPressJumpsToTheMouseOnTheTrack)
{
    // The track runs from y 14 (maximum) to y 224 (minimum).
    press (14.0f);
    EXPECT_NEAR (value(), 30.0f, 1.0e-3f);
    drag (14.0f, 224.0f);
    EXPECT_NEAR (value(), -30.0f, 1.0e-3f);
    // y 119 is the middle of the 210-pixel track, 105 pixels from each end, so it maps to the
    // middle of -30 to 30.
    drag (14.0f, 119.0f);
    EXPECT_NEAR (value(), 0.0f, 1.0e-3f);
    release (14.0f, 119.0f);
    EXPECT_EQ (host.gestureCount, 1);
    EXPECT_EQ (host.openGestures, 0);
}

TEST_F (GainFixture, ShiftPressDragsFinelyFromWhereTheValueIs)
{
    // A snapping press at y 200 would jump to about 30 - 186 / 210 x 60 = -23.1; with Shift the
    // value stays at 0.
    press (200.0f, shift);
    EXPECT_NEAR (value(), 0.0f, 1.0e-4f) << "a Shift press leaves the value alone";
    drag (200.0f, 160.0f, shift);
    EXPECT_NEAR (value(), 0.6f, 1.0e-3f) << "40 pixels of 4000 are 1 % of the range";
    drag (200.0f, 160.0f);
    EXPECT_NEAR (value(), 0.6f, 1.0e-3f) << "releasing Shift mid-drag must not jump";
    release (200.0f, 160.0f);
    // Snapping to the mouse stays on after a Shift gesture, so the next plain press jumps again.
    EXPECT_TRUE (slider.getSliderSnapsToMousePosition());
    EXPECT_EQ (host.gestureCount, 1);
    EXPECT_EQ (host.openGestures, 0);
}

TEST_F (GainFixture, NameAndValueSwapTimeline)
{
    // Before any interaction the label shows the name passed to the constructor.
    EXPECT_EQ (slider.getShownText(), "IN");
    time.nowMs = 20000;
    // The clock stays at 20000 through the release, so the timeline below counts from there.
    press (119.0f);
    EXPECT_TRUE (slider.showingValue);
    EXPECT_EQ (slider.swapState, IOVerticalSlider::inUse);
    release (119.0f, 119.0f);
    EXPECT_EQ (slider.swapState, IOVerticalSlider::released);
    EXPECT_EQ (slider.swapStartMs, 20000u);

    struct Step
    {
        juce::uint32 at;
        int state;
        float alpha;
        bool showingValue;
    };

    // Counting from the release at 20000: the value holds until 1500 ms, then fades out over 250
    // ms (half alpha at 125). The name then fades in over 250 ms, and from 2000 ms the slider
    // idles on the name at full alpha.
    const Step timeline[] {
        { 20016, IOVerticalSlider::released, 1.0f, true },
        { 21499, IOVerticalSlider::released, 1.0f, true },
        { 21500, IOVerticalSlider::fadingValueOut, 1.0f, true },
        { 21625, IOVerticalSlider::fadingValueOut, 0.5f, true },
        { 21750, IOVerticalSlider::fadingNameIn, 0.0f, false },
        { 21875, IOVerticalSlider::fadingNameIn, 0.5f, false },
        { 22000, IOVerticalSlider::idle, 1.0f, false },
        { 30000, IOVerticalSlider::idle, 1.0f, false },
    };

    for (const auto& step : timeline)
    {
        slider.tick (step.at);
        EXPECT_EQ (slider.swapState, step.state) << step.at;
        EXPECT_NEAR (slider.labelAlpha, step.alpha, 1.0e-5f) << step.at;
        EXPECT_EQ (slider.showingValue, step.showingValue) << step.at;
    }

    // A press during the fade returns to the value at full opacity.
    press (119.0f);
    release (119.0f, 119.0f);
    // The clock is still at 20000, so these ticks reach 21600, which is 100 ms into the value
    // fade-out.
    slider.tick (time.nowMs + 1500);
    slider.tick (time.nowMs + 1600);
    press (119.0f);
    EXPECT_EQ (slider.swapState, IOVerticalSlider::inUse);
    EXPECT_EQ (slider.labelAlpha, 1.0f);
    release (119.0f, 119.0f);
}

TEST_F (GainFixture, ValueTextDropsTheSignOfNegativeZero)
{
    // Forces the formatter to return a signed zero, so the display's sign handling is what gets
    // tested.
    slider.textFromValueFunction = [] (double)
    { return juce::String ("-0.0 dB"); };
    press (119.0f);
    EXPECT_EQ (slider.getShownText(), "0.0 dB");
    release (119.0f, 119.0f);
}

TEST_F (GainFixture, WheelDuringADragOpensNoNestedGesture)
{
    press (119.0f);
    // Half a wheel step while the press holds the drag open; the value must stay at the 0 the
    // press set.
    slider.mouseWheelMove (mouseAt (slider, { 30.0f, 119.0f }, {}, 1, {}, false, 300), UiTest::wheel (0.5f));
    EXPECT_NEAR (value(), 0.0f, 1.0e-3f);
    release (119.0f, 119.0f);
    EXPECT_EQ (host.maxOpenGestures, 1);
    EXPECT_EQ (host.openGestures, 0);
}

TEST (IOVerticalSliderLifetime, DestroyingItMidDragEndsTheGesture)
{
    UiTest::ParameterHarness host { std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "outputGain", 1 }, "Output", juce::NormalisableRange<float> (-30.0f, 30.0f), 0.0f) };

    {
        auto slider = std::make_unique<IOVerticalSlider> ("OUT");
        slider->setBounds (0, 0, 60, 300);
        slider->setVisible (true);
        // Declared after the slider, the attachment is destroyed first when the block ends, so the
        // drag has to be closed before then.
        juce::SliderParameterAttachment attachment (host.parameter(), *slider);
        slider->mouseDown (mouseAt (*slider, { 30.0f, 50.0f }));
        ASSERT_EQ (host.openGestures, 1);

        // The editor closes drags before its attachments go; the slider's endDrag is that step.
        slider->endDrag();
        EXPECT_EQ (host.openGestures, 0);
    }

    // After both are gone, the count shows only the single gesture from the press.
    EXPECT_EQ (host.gestureCount, 1);
}
