/*
 * Tests a millisecond delay control that clamps and rounds its value, turns vertical drags and
 * wheel notches into parameter writes, and wraps each edit in a begin/end gesture pair. The
 * fixture wires the control to a fake parameter through read and write callbacks and to gesture
 * callbacks from a GestureLog. A FakeTime clock lets each tick fall on an exact millisecond. Tests
 * send mouse and wheel events, then check valueMs, the shown text, the writes and the gesture log.
 */
#include "ui/components/MsDelayForPhaseControl.h"

#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (MsDelaySanitiser, LimitsAndRoundsToHundredths)
{
    const std::pair<float, float> cases[] {
        { -1.0f, 0.0f },
        { 7.0f, 6.0f },
        { 6.0f, 6.0f },
        { 1.234f, 1.23f },
        { 1.235f, 1.24f },
        { 0.004f, 0.0f },
        { 0.005f, 0.01f },
        { 2.5f, 2.5f },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { std::numeric_limits<float>::infinity(), 6.0f },
        { -std::numeric_limits<float>::infinity(), 0.0f },
    };

    // The input is streamed as the failure message, so a failing case names the value that broke.
    for (const auto& [in, out] : cases)
        EXPECT_FLOAT_EQ (MsDelayForPhaseControl::sanitiseDelayMs (in), out) << in;
}

namespace
{
    // Modifier flags are kept as plain ints so the helpers can default them to 0.
    constexpr int shift = juce::ModifierKeys::shiftModifier;
    constexpr int alt = juce::ModifierKeys::altModifier;

    /** The control wired to a fake parameter in milliseconds, with every call recorded. */
    struct DelayFixture : ::testing::Test
    {
        UiTest::FakeTime time;
        // Records the begin and end callbacks; expectBalanced reads its open and maxOpen counts.
        UiTest::GestureLog gestures;
        // The fake parameter's value, which the write callback updates and the read callback
        // returns. Every drag and wheel expectation counts from this starting 1 ms.
        float parameterMs = 1.0f;
        // Every value the write callback received, in order.
        std::vector<float> writes;
        // Counts read callbacks so the polling test can bound how often the control reads.
        int reads = 0;
        // Held by pointer so the destruction test can reset the control and build a new one.
        std::unique_ptr<MsDelayForPhaseControl> control = std::make_unique<MsDelayForPhaseControl>();

        DelayFixture()
        {
            control->clock = time.clock();
            // A 90 x 30 box puts its centre at (45, 15), the point the event helpers press and
            // scroll at.
            control->setBounds (0, 0, 90, 30);
            control->setVisible (true);
            connect();
        }

        // Installs the fixture's callbacks. It is called again after clearCallbacks or after the
        // control is rebuilt.
        void connect()
        {
            control->setCallbacks ([this]
                { ++reads; return parameterMs; },
                [this] (float ms)
                { writes.push_back (ms); parameterMs = ms; },
                gestures.begin(), gestures.end());
        }

        // Builds a left-button event at x 45 and the given y, with (45, 15) as the fixed second
        // position. Drag distances in these tests are measured from y 15.
        juce::MouseEvent at (float y, int mods = 0, int clicks = 1)
        {
            return UiTest::mouseAt (*control, { 45.0f, y }, UiTest::leftButton (mods), clicks, { 45.0f, 15.0f });
        }

        // Sends one wheel event at the centre. The reversed flag makes the control flip the step
        // direction.
        void wheelNotch (float deltaY, int mods = 0, bool reversed = false)
        {
            control->mouseWheelMove (UiTest::mouseAt (*control, { 45.0f, 15.0f }, juce::ModifierKeys (mods)), UiTest::wheel (deltaY, reversed));
        }

        // No gesture is left open, and no two were ever open at once.
        void expectBalanced()
        {
            EXPECT_EQ (gestures.open, 0);
            EXPECT_LE (gestures.maxOpen, 1);
        }
    };
} // namespace

// From 1 ms, 125 px up gives 2 ms. Going back to 60 px above the press gives 1 + 60/125 = 1.48 ms,
// so the value follows the total offset from the press, not the last step.
TEST_F (DelayFixture, DragUpAddsAMillisecondPer125Pixels)
{
    control->mouseDown (at (15.0f));
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin" }));
    control->mouseDrag (at (15.0f - 125.0f));
    EXPECT_FLOAT_EQ (control->valueMs, 2.0f);
    EXPECT_EQ (control->getValueText(), "2.00ms");
    control->mouseDrag (at (15.0f - 60.0f));
    EXPECT_FLOAT_EQ (control->valueMs, 1.48f);
    control->mouseUp (at (15.0f - 60.0f));

    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end" }));
    EXPECT_FLOAT_EQ (writes.back(), 1.48f) << "the release writes the final value again";
    EXPECT_FLOAT_EQ (parameterMs, 1.48f);
    expectBalanced();
}

// With Shift held at the press, 500 px gives 1 + 500/1000 = 1.5 ms even after a drag event without
// Shift. 1000 px then gives 2 ms.
TEST_F (DelayFixture, ShiftAtThePressGivesAThousandPixelsPerMillisecondForTheWholeDrag)
{
    control->mouseDown (at (15.0f, shift));
    control->mouseDrag (at (15.0f - 500.0f));
    EXPECT_FLOAT_EQ (control->valueMs, 1.5f) << "Shift is read at the press only";
    control->mouseDrag (at (15.0f - 1000.0f, shift));
    EXPECT_FLOAT_EQ (control->valueMs, 2.0f);
    control->mouseUp (at (15.0f - 1000.0f));
    expectBalanced();
}

// Dragging 385 px down from 1 ms would go below zero, and 2015 px up would pass 6 ms; both stop at
// the ends.
TEST_F (DelayFixture, DragStopsAtTheEnds)
{
    control->mouseDown (at (15.0f));
    control->mouseDrag (at (400.0f));
    EXPECT_EQ (control->getValueText(), "0.00ms");
    control->mouseDrag (at (-2000.0f));
    EXPECT_EQ (control->getValueText(), "6.00ms");
    control->mouseUp (at (-2000.0f));
    expectBalanced();
}

// Each notch moves one hundredth whatever its deltaY. Notches 100 ms apart share one gesture,
// which ends only on a tick more than 250 ms after the last notch: 5350 keeps it open, 5351 closes
// it.
TEST_F (DelayFixture, WheelNotchesWithinTheQuietTimeFormOneGesture)
{
    time.nowMs = 5000;
    wheelNotch (0.2f);
    EXPECT_EQ (control->getValueText(), "1.01ms");
    time.nowMs = 5100;
    wheelNotch (0.9f);
    EXPECT_EQ (control->getValueText(), "1.02ms") << "one step per event, whatever its size";
    EXPECT_EQ (gestures.begins, 1);

    control->tick (5350);
    EXPECT_TRUE (control->wheelGestureActive) << "250 ms after the last notch is still inside";
    control->tick (5351);
    EXPECT_FALSE (control->wheelGestureActive);
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end" }));

    // Horizontal scroll (deltaY 0) counts up; a reversed wheel turns the direction round.
    time.nowMs = 6000;
    // A deltaY of 0 steps up. A reversed wheel with positive deltaY steps down, as does a negative
    // deltaY.
    wheelNotch (0.0f);
    EXPECT_EQ (control->getValueText(), "1.03ms");
    wheelNotch (0.3f, 0, true);
    EXPECT_EQ (control->getValueText(), "1.02ms");
    wheelNotch (-0.3f);
    EXPECT_EQ (control->getValueText(), "1.01ms");
    // All three notches fall at 6000, so a tick at 6300 is past 250 ms and closes the second
    // gesture.
    control->tick (6300);
    expectBalanced();
    EXPECT_EQ (gestures.begins, 2);
}

// Shift does not shrink the wheel step below one hundredth. wheelPixels reads 6000 under Shift,
// and the tick at 4000 closes the gesture.
TEST_F (DelayFixture, ShiftWheelStillMovesByTheSmallestStep)
{
    time.nowMs = 3000;
    wheelNotch (0.2f, shift);
    EXPECT_EQ (control->getValueText(), "1.01ms");
    EXPECT_EQ (control->wheelPixels, 6000);
    control->tick (4000);
    expectBalanced();
}

// A press while a wheel gesture is open ends that gesture before opening the drag gesture, so the
// two never overlap.
TEST_F (DelayFixture, APressEndsAnOpenWheelGestureFirst)
{
    wheelNotch (0.2f);
    control->mouseDown (at (15.0f));
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end", "begin" }));
    control->mouseUp (at (15.0f));
    expectBalanced();
}

// A wheel notch during a drag neither changes the value nor opens a wheel gesture, so only the
// drag's pair is logged.
TEST_F (DelayFixture, WheelDuringADragIsIgnored)
{
    control->mouseDown (at (15.0f));
    control->mouseDrag (at (15.0f - 125.0f));
    wheelNotch (0.3f);
    EXPECT_FLOAT_EQ (control->valueMs, 2.0f);
    EXPECT_FALSE (control->wheelGestureActive);
    control->mouseUp (at (15.0f - 125.0f));
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end" }));
}

// An Alt-press from 2.5 ms writes 0 and closes its gesture inside the press, without starting a
// drag.
TEST_F (DelayFixture, AltClickAndDoubleClickResetInsideOneGesture)
{
    parameterMs = 2.5f;
    control->mouseDown (at (15.0f, alt));
    EXPECT_EQ (control->getValueText(), "0.00ms");
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end" }));
    EXPECT_FLOAT_EQ (parameterMs, 0.0f);
    EXPECT_FALSE (control->dragging);
    control->mouseUp (at (15.0f, alt));

    // Already at 0: an Alt-click opens no gesture.
    control->mouseDown (at (15.0f, alt));
    // begins stays at 1 because the value is already 0, so the reset has nothing to write.
    EXPECT_EQ (gestures.begins, 1);

    // A double-click arrives after both clicks' own press-release gestures.
    parameterMs = 2.5f;
    control->mouseDown (at (15.0f));
    control->mouseUp (at (15.0f));
    // clicks = 2 marks this press as the second click of a double-click.
    control->mouseDown (at (15.0f, 0, 2));
    control->mouseUp (at (15.0f, 0, 2));
    control->mouseDoubleClick (at (15.0f, 0, 2));
    EXPECT_EQ (control->getValueText(), "0.00ms");
    EXPECT_FLOAT_EQ (parameterMs, 0.0f);
    // Four begins in all: the Alt reset, the first and second plain presses, and the double-click
    // reset.
    EXPECT_EQ (gestures.begins, 4);
    expectBalanced();
}

// Outside values are read at most once per 32 ms. A tick 16 ms after the poll at 10000 reads
// nothing; the one at 33 ms picks up 3.
TEST_F (DelayFixture, PollsOutsideChangesOnlyWhileIdle)
{
    control->tick (10000);
    parameterMs = 3.0f;
    control->tick (10016);
    EXPECT_FLOAT_EQ (control->valueMs, 1.0f) << "within 32 ms of the last poll";
    control->tick (10033);
    EXPECT_FLOAT_EQ (control->valueMs, 3.0f);

    control->mouseDown (at (15.0f));
    parameterMs = 4.0f;
    control->tick (10100);
    EXPECT_FLOAT_EQ (control->valueMs, 3.0f) << "not while dragging";
    control->mouseUp (at (15.0f));

    // The notch at 10200 opens a wheel gesture lasting until 10450, so the tick at 10300 still
    // shows the control's own 3.01.
    time.nowMs = 10200;
    wheelNotch (0.1f);
    parameterMs = 5.0f;
    control->tick (10300);
    EXPECT_FLOAT_EQ (control->valueMs, 3.01f) << "not inside the wheel gesture";
    control->tick (10451);
    EXPECT_FLOAT_EQ (control->valueMs, 5.0f) << "the tick that ends the wheel gesture polls again";

    // Twenty ticks 16 ms apart span 304 ms. At most 10 reads means the 32 ms spacing holds under
    // steady ticking.
    const auto readsBefore = reads;
    for (juce::uint32 t = 11000; t < 11320; t += 16)
        control->tick (t);
    EXPECT_LE (reads - readsBefore, 10);
    expectBalanced();
}

// The destructor closes an open drag or wheel gesture through the end callback.
TEST_F (DelayFixture, DestroyingItMidDragOrMidWheelEndsTheGesture)
{
    control->mouseDown (at (15.0f));
    control->mouseDrag (at (0.0f));
    control.reset();
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end" }));

    // A rebuilt control needs its clock and callbacks again before the wheel notch can open a
    // gesture.
    control = std::make_unique<MsDelayForPhaseControl>();
    control->clock = time.clock();
    connect();
    wheelNotch (0.1f);
    control.reset();
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end", "begin", "end" }));
}

// Replacing callbacks mid-drag ends the gesture through the old end callback and stops dragging.
// The later release therefore sends nothing to the new log.
TEST_F (DelayFixture, ReplacingTheCallbacksMidDragEndsTheGestureThroughTheOldOnes)
{
    control->mouseDown (at (15.0f));
    UiTest::GestureLog other;
    control->setCallbacks (nullptr, nullptr, other.begin(), other.end());
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end" }));
    EXPECT_FALSE (control->dragging);

    control->mouseUp (at (15.0f));
    EXPECT_TRUE (other.events.empty()) << "the release of the cut-off drag closes nothing more";
}

// clearCallbacks ends an open drag or wheel gesture, and a later tick past the wheel window adds
// no second end.
TEST_F (DelayFixture, ClearingTheCallbacksEndsAnOpenDragOrWheelGestureFirst)
{
    control->mouseDown (at (15.0f));
    control->clearCallbacks();
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end" }));
    EXPECT_FALSE (control->dragging);
    control->mouseUp (at (15.0f));

    connect();
    wheelNotch (0.1f);
    control->clearCallbacks();
    EXPECT_FALSE (control->wheelGestureActive);
    control->tick (time.nowMs + 1000);
    EXPECT_EQ (gestures.events, (std::vector<std::string> { "begin", "end", "begin", "end" }));

    // Replacing them inside the wheel window closes the gesture through the old callbacks too.
    connect();
    wheelNotch (0.1f);
    UiTest::GestureLog other;
    control->setCallbacks (nullptr, nullptr, other.begin(), other.end());
    EXPECT_EQ (gestures.open, 0);
    EXPECT_EQ (gestures.begins, 3);
    control->tick (time.nowMs + 1000);
    EXPECT_TRUE (other.events.empty());
}

// With only a read callback, wheel, double-click and Alt-click leave the value alone and open no
// gestures. A drag still moves valueMs to 2, but parameterMs stays at 1.
TEST_F (DelayFixture, WithoutSetValueOnlyTheScreenMoves)
{
    control->setCallbacks ([this]
        { return parameterMs; },
        nullptr, gestures.begin(), gestures.end());
    gestures.events.clear();
    gestures.begins = 0;

    wheelNotch (0.2f);
    control->mouseDoubleClick (at (15.0f, 0, 2));
    control->mouseDown (at (15.0f, alt));
    EXPECT_TRUE (gestures.events.empty());
    EXPECT_FLOAT_EQ (control->valueMs, 1.0f);

    control->mouseDown (at (15.0f));
    control->mouseDrag (at (15.0f - 125.0f));
    EXPECT_FLOAT_EQ (control->valueMs, 2.0f);
    EXPECT_FLOAT_EQ (parameterMs, 1.0f);
    control->mouseUp (at (15.0f - 125.0f));
    expectBalanced();
}

// Each row sets value, hover and drag state directly and expects exact fill and text ARGB. A value
// of 0.004 colours like 0, and dragging gives the same colours at any value.
TEST_F (DelayFixture, ColoursShowZeroValuesAndDragging)
{
    struct ColourCase
    {
        float valueMs;
        float hover;
        bool dragging;
        juce::uint32 fill, text;
    };

    const ColourCase cases[] {
        { 0.0f, 0.0f, false, 0xFF2D2D2D, 0xFFFFFFFF },
        { 0.0f, 1.0f, false, 0xFF4C4C4C, 0xFFFFFFFF },
        { 0.004f, 0.0f, false, 0xFF2D2D2D, 0xFFFFFFFF },
        { 1.25f, 0.0f, false, 0xFFE6E7E8, 0xFF000000 },
        { 1.25f, 1.0f, false, 0xFFFFFFFF, 0xFF000000 },
        { 1.25f, 0.0f, true, 0xFF4C4C4C, 0xFFFFFFFF },
        { 0.0f, 1.0f, true, 0xFF4C4C4C, 0xFFFFFFFF },
    };

    for (const auto& c : cases)
    {
        control->valueMs = c.valueMs;
        control->hoverAmount = c.hover;
        control->dragging = c.dragging;
        EXPECT_EQ (control->getFillColour().getARGB(), c.fill) << c.valueMs << " " << c.hover;
        EXPECT_EQ (control->getTextColour().getARGB(), c.text) << c.valueMs << " " << c.hover;
    }

    // Clears dragging, which was set by hand, so destroying the control does not treat it as
    // mid-drag.
    control->dragging = false;
}

// The fade from entry at 20000 follows smoothstep 3t² − 2t³ with t = elapsed / 150. At 30 ms t is
// 0.2, giving 0.104; at 120 ms t is 0.8, giving 0.896.
TEST_F (DelayFixture, HoverFadeIsASmoothstepOver150Ms)
{
    time.nowMs = 20000;
    control->mouseEnter (at (15.0f));

    const std::pair<juce::uint32, float> samples[] {
        { 20000, 0.0f },
        { 20030, 0.104f },
        { 20075, 0.5f },
        { 20120, 0.896f },
        { 20150, 1.0f },
        { 20400, 1.0f },
    };

    for (const auto& [t, expected] : samples)
    {
        control->tick (t);
        EXPECT_NEAR (control->hoverAmount, expected, 1.0e-4f) << t;
    }

    // Animation stops once 150 ms have passed. The exit at 21000 fades back and reaches 0.5 after
    // 75 ms.
    EXPECT_FALSE (control->hoverAnimating);
    time.nowMs = 21000;
    control->mouseExit (at (15.0f));
    control->tick (21075);
    EXPECT_NEAR (control->hoverAmount, 0.5f, 1.0e-4f);
}
