#pragma once

#include "ui/components/MillisecondClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A rounded numeric field for the phase-alignment delay, 0 to 6 ms in 0.01 ms steps, shown as
    "1.25ms". Vertical drag and the mouse wheel change it, double-click or Alt-click reset it to
    0. It reaches the parameter only through four callbacks, keeps every change gesture it opens
    balanced, fades its fill on hover and follows outside changes by polling in tick. */
class MsDelayForPhaseControl : public juce::Component
{
public:
    MsDelayForPhaseControl();
    ~MsDelayForPhaseControl() override;

    /** Installs the parameter callbacks. A gesture still open is closed through the old
        endGesture first; the shown value is then read through the new getValue. */
    void setCallbacks (std::function<float()> newGetValue, std::function<void (float)> newSetValue,
        std::function<void()> newBeginGesture, std::function<void()> newEndGesture);

    /** Closes a gesture still open through the current endGesture, then drops all four
        callbacks and stops the hover fade. Owners call it instead of emptying the fields. */
    void clearCallbacks();

    /** Limits to 0..6 ms and rounds to 0.01 ms (halves away from zero); NaN gives 0. */
    static float sanitiseDelayMs (float ms);

    /** Shows and writes a new value when it differs from the shown one. */
    void applyValue (float ms);
    /** Starts a 150 ms smoothstep hover fade towards target. */
    void startHoverFade (float target);
    /** Advances the hover fade, ends a wheel gesture after its quiet time and polls getValue. */
    void tick (juce::uint32 nowMs);

    /** True while a drag or a wheel gesture holds a change gesture open. */
    bool isGestureOpen() const noexcept { return dragging || wheelGestureActive; }

    /** The text shown for the current value, such as "1.25ms". */
    juce::String getValueText() const;
    juce::Colour getFillColour() const;
    juce::Colour getTextColour() const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;

    static constexpr float maxDelayMs = 6.0f;
    static constexpr float stepMs = 0.01f;
    static constexpr int hoverFadeMs = 150;
    static constexpr juce::uint32 pollIntervalMs = 32;

    std::function<float()> getValue;
    std::function<void (float)> setValue;
    std::function<void()> beginGesture;
    std::function<void()> endGesture;
    float valueMs = 0.0f;
    bool dragging = false;
    float hoverAmount = 0.0f;
    float hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    bool hoverAnimating = false;
    float dragStartValue = 0.0f;
    int dragStartY = 0;
    int dragPixels = 750;
    bool wheelGestureActive = false;
    juce::uint32 lastWheelMs = 0;
    int wheelPixels = 750;
    int wheelGestureTimeoutMs = 250;
    int normalDragPixels = 750;
    int fineDragPixels = 6000;
    juce::uint32 lastPollMs = 0;
    juce::Font font;

    /** The time source of the hover fade and the wheel gesture. */
    MillisecondClock clock;

private:
    void closeWheelGesture();
    void closeOpenGestures();
    void callBegin();
    void callEnd();
    void resetToZero();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsDelayForPhaseControl)
};
