/*
 * Shows a delay in milliseconds as a rounded pill and edits it by vertical drag, mouse wheel, or
 * an Alt-click or double-click reset. It talks to its parameter only through the four callbacks
 * given to setCallbacks. Every edit runs inside a begin/end gesture pair: a drag opens one at the
 * press and closes it at release, while wheel turns open one that tick closes after
 * wheelGestureTimeoutMs without a wheel event. closeOpenGestures ends whatever is open before the
 * callbacks change or the control is destroyed. When no edit is open, tick also polls getValue to
 * follow outside changes.
 */
#include "ui/components/MsDelayForPhaseControl.h"

#include "ui/components/AnimationMath.h"
#include "ui/fonts/FontMakers.h"

#include <cmath>

MsDelayForPhaseControl::MsDelayForPhaseControl()
    : font (makeMontserratFont (15.0f))
{
    setOpaque (false);
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
}

MsDelayForPhaseControl::~MsDelayForPhaseControl()
{
    // A host must never be left with a change gesture that has no end.
    closeOpenGestures();
}

void MsDelayForPhaseControl::callBegin()
{
    if (beginGesture != nullptr)
        beginGesture();
}

void MsDelayForPhaseControl::callEnd()
{
    if (endGesture != nullptr)
        endGesture();
}

void MsDelayForPhaseControl::closeWheelGesture()
{
    if (!wheelGestureActive)
        return;

    wheelGestureActive = false;
    callEnd();
}

void MsDelayForPhaseControl::closeOpenGestures()
{
    closeWheelGesture();

    if (dragging)
    {
        dragging = false;
        callEnd();
    }
}

void MsDelayForPhaseControl::setCallbacks (std::function<float()> newGetValue, std::function<void (float)> newSetValue,
    std::function<void()> newBeginGesture, std::function<void()> newEndGesture)
{
    // Gestures opened with the old callbacks are ended through them before they are replaced.
    closeOpenGestures();

    getValue = std::move (newGetValue);
    setValue = std::move (newSetValue);
    beginGesture = std::move (newBeginGesture);
    endGesture = std::move (newEndGesture);

    if (getValue != nullptr)
        valueMs = sanitiseDelayMs (getValue());

    repaint();
}

void MsDelayForPhaseControl::clearCallbacks()
{
    closeOpenGestures();
    getValue = nullptr;
    setValue = nullptr;
    beginGesture = nullptr;
    endGesture = nullptr;
    hoverAnimating = false;
}

// Clamps to 0..maxDelayMs, then rounds through hundredths; example 1.234 becomes round(123.4) *
// stepMs, that is 123 steps. A non-finite result becomes 0.
float MsDelayForPhaseControl::sanitiseDelayMs (float ms)
{
    const auto limited = juce::jlimit (0.0f, maxDelayMs, ms);
    const auto rounded = std::round (limited * 100.0f) * stepMs;
    return std::isfinite (rounded) ? rounded : 0.0f;
}

void MsDelayForPhaseControl::applyValue (float ms)
{
    const auto v = sanitiseDelayMs (ms);

    // An unchanged value calls neither setValue nor repaint.
    if (std::abs (v - valueMs) <= 1.0e-6f)
        return;

    valueMs = v;

    if (setValue != nullptr)
        setValue (v);

    repaint();
}

void MsDelayForPhaseControl::startHoverFade (float target)
{
    hoverFrom = hoverAmount;
    hoverTo = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = clock.now();
    hoverAnimating = true;
}

void MsDelayForPhaseControl::tick (juce::uint32 nowMs)
{
    if (hoverAnimating)
    {
        bool finished = false;
        hoverAmount = AnimationMath::smoothstepFade (nowMs, hoverStartMs, hoverFadeMs, hoverFrom, hoverTo, finished);
        hoverAnimating = !finished;

        repaint();
    }

    // A wheel gesture stays open only while notches keep arriving within wheelGestureTimeoutMs of
    // each other.
    if (wheelGestureActive && AnimationMath::elapsedMs (nowMs, lastWheelMs) > (juce::uint32) wheelGestureTimeoutMs)
        closeWheelGesture();

    // Polling is skipped during an edit, so a parameter echo cannot overwrite the value being set.
    if (dragging || wheelGestureActive)
        return;

    if (getValue != nullptr && AnimationMath::elapsedMs (nowMs, lastPollMs) > pollIntervalMs)
    {
        lastPollMs = nowMs;
        const auto v = sanitiseDelayMs (getValue());

        if (std::abs (v - valueMs) > 0.0005f)
        {
            valueMs = v;
            repaint();
        }
    }
}

void MsDelayForPhaseControl::mouseEnter (const juce::MouseEvent&)
{
    startHoverFade (1.0f);
}

void MsDelayForPhaseControl::mouseExit (const juce::MouseEvent&)
{
    startHoverFade (0.0f);
}

void MsDelayForPhaseControl::resetToZero()
{
    // A reset gets its own gesture pair rather than joining an open wheel gesture.
    closeWheelGesture();

    if (setValue == nullptr)
        return;

    // A gesture is sent only when the value is not already zero; otherwise only the display is
    // brought back to 0.
    if (std::abs (valueMs) > 1.0e-6f)
    {
        callBegin();
        applyValue (0.0f);
        callEnd();
    }
    else
    {
        valueMs = 0.0f;
        repaint();
    }
}

void MsDelayForPhaseControl::mouseDown (const juce::MouseEvent& e)
{
    // Leftover gestures are closed first, so the press cannot nest one.
    closeOpenGestures();

    // The drag starts from the parameter's current value, not a stale copy.
    if (getValue != nullptr)
        valueMs = sanitiseDelayMs (getValue());

    if (e.mods.isAltDown())
    {
        resetToZero();
        return;
    }

    dragStartValue = valueMs;
    dragStartY = juce::roundToInt (e.position.y);
    // The drag scale is fixed at the press; Shift at the press gives the fine scale.
    dragPixels = juce::jmax (1, e.mods.isShiftDown() ? fineDragPixels : normalDragPixels);
    dragging = true;
    callBegin();
    repaint();
}

void MsDelayForPhaseControl::mouseDrag (const juce::MouseEvent& e)
{
    if (!dragging)
        return;

    // Screen y grows downwards, so moving up is positive travel; moving up by dragPixels pixels
    // adds maxDelayMs.
    const auto travel = (float) (dragStartY - juce::roundToInt (e.position.y));
    applyValue (sanitiseDelayMs (dragStartValue + travel * maxDelayMs / (float) dragPixels));
}

void MsDelayForPhaseControl::mouseUp (const juce::MouseEvent&)
{
    if (!dragging)
        return;

    dragging = false;

    // The final value is sent once more before the gesture ends.
    if (setValue != nullptr)
        setValue (sanitiseDelayMs (valueMs));

    callEnd();
    repaint();
}

void MsDelayForPhaseControl::mouseDoubleClick (const juce::MouseEvent&)
{
    if (setValue == nullptr)
        return;

    // Every click of a double-click has closed its own drag gesture by now.
    closeWheelGesture();
    callBegin();
    applyValue (0.0f);
    callEnd();
}

void MsDelayForPhaseControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A drag owns the value and its gesture until release; a wheel step now would both nest a
    // gesture and be overwritten by the next drag event.
    if (setValue == nullptr || dragging)
        return;

    // Only the sign of the wheel delta is used; its size is ignored.
    auto direction = wheel.deltaY >= 0.0f ? 1.0f : -1.0f;

    if (wheel.isReversed)
        direction = -direction;

    if (!wheelGestureActive)
    {
        wheelGestureActive = true;
        // The scale is fixed for the whole wheel gesture by Shift at its first notch.
        wheelPixels = juce::jmax (1, e.mods.isShiftDown() ? fineDragPixels : normalDragPixels);
        callBegin();
    }

    // Each notch pushes back the tick's timeout.
    lastWheelMs = clock.now();

    // Each notch moves at least one 0.01 ms step, so a fine (Shift) notch is never lost to the
    // rounding.
    const auto step = juce::jmax (stepMs, maxDelayMs / (float) wheelPixels);
    applyValue (sanitiseDelayMs (valueMs + step * direction));
}

bool MsDelayForPhaseControl::hitTest (int x, int y)
{
    return getLocalBounds().contains (x, y);
}

juce::String MsDelayForPhaseControl::getValueText() const
{
    const auto shown = std::round (valueMs * 100.0f) * stepMs;
    // Two decimals, for example 1.5 is shown as "1.50ms".
    return juce::String (shown, 2) + "ms";
}

juce::Colour MsDelayForPhaseControl::getFillColour() const
{
    // A dark fill while dragging; at zero a dark grey that lightens on hover; otherwise a light
    // grey that brightens to white on hover.
    if (dragging)
        return juce::Colour (0xFF4C4C4C);

    const auto shown = std::round (valueMs * 100.0f) * stepMs;
    const auto amount = juce::jlimit (0.0f, 1.0f, hoverAmount);

    if (std::abs (shown) <= 1.0e-6f)
        return juce::Colour (0xFF2D2D2D).interpolatedWith (juce::Colour (0xFF4C4C4C), amount);

    return juce::Colour (0xFFE6E7E8).interpolatedWith (juce::Colours::white, amount);
}

juce::Colour MsDelayForPhaseControl::getTextColour() const
{
    const auto shown = std::round (valueMs * 100.0f) * stepMs;
    // White text goes with the dark fills of a drag or a zero value, black with the light fills.
    return dragging || std::abs (shown) <= 1.0e-6f ? juce::Colours::white : juce::Colours::black;
}

void MsDelayForPhaseControl::paint (juce::Graphics& g)
{
    g.setColour (getFillColour());
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);

    g.setFont (font);
    g.setColour (getTextColour());
    g.drawText (getValueText(), getLocalBounds(), juce::Justification::centred, false);
}
