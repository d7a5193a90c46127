#pragma once

#include "ui/components/MillisecondClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The text button of the UI: a flat grey bar or a filled dark bar with individually rounded
    corners and a 150 ms hover fade. A right-button press goes to onRightClick instead of
    clicking; keys never trigger it. Owners configure it through its public fields, a few
    setters and the component properties "role" and "menuHoverLock". */
class BarButton : public juce::Button,
                  private juce::Timer
{
public:
    BarButton (const juce::String& buttonName, const juce::Font& textFont);
    ~BarButton() override;

    /** Sets which corners are rounded (top-left, top-right, bottom-right, bottom-left). */
    void setRoundedCorners (bool topLeft, bool topRight, bool bottomRight, bool bottomLeft);
    /** Shows or hides the flat style's hover outline. */
    void setHoverOutlineVisible (bool shouldShow);
    /** Picks black or white text by the brightness of the fill. */
    void setAutoContrastText (bool shouldAutoContrast);
    /** Filled style: uses these colours instead of the default fill and text. */
    void setCustomColours (juce::Colour fillColour, juce::Colour textColour);
    void enableRoleColours (bool shouldUse) { useRoleColours = shouldUse; }
    void useFilledStyle (bool shouldUse) { filledStyle = shouldUse; }
    void setCornerRadius (float radius) { cornerRadius = radius; }
    /** Flat style: light text when selected. Repaints only on a change. */
    void setSelected (bool shouldBeSelected);

    /** Starts a hover fade from the current amount towards target (forced to 1 while the
        "menuHoverLock" property is true). */
    void startHoverAnimation (float target);
    /** Stops any hover fade and clears the hover amount. */
    void resetHover();
    /** Advances the hover fade to nowMs; the button's own 33 ms timer calls it while a fade runs. */
    void advanceHover (juce::uint32 nowMs);
    /** True while the hover timer runs (only during a fade). */
    bool isHoverTimerRunning() const { return isTimerRunning(); }

    /** The outline of the button within bounds, with the corners chosen by the corner flags. */
    juce::Path getButtonPath (juce::Rectangle<float> bounds, float radius) const;

    /** True while a press of the user's (mouse, or a click the framework triggers) is being
        delivered; false while a toggle state set in code, such as a parameter attachment's,
        announces itself with a click message. */
    bool isDeliveringUserClick() const { return deliveringUserClick; }

    /** The text colour the button draws with in its current state. */
    juce::Colour getCurrentTextColour() const;
    /** The fill colour the button draws with in its current state. */
    juce::Colour getCurrentFillColour() const;

    std::function<void (const juce::MouseEvent&)> onRightClick;
    juce::Font font;
    bool selected = false;
    bool alwaysLightText = false;
    float cornerRadius = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomRight = true, roundBottomLeft = true;
    bool filledStyle = false;
    bool useRoleColours = false;
    bool useCustomColours = false;
    juce::Colour customFillColour { 0x00000000 };
    juce::Colour customTextColour { 0x00000000 };
    bool autoContrastText = false;
    bool swallowNextMouseUp = false;
    bool hoverTintsBackground = false;
    bool showHoverOutline = true;
    float hoverAmount = 0.0f;
    float hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    bool hoverAnimating = false;
    int textJustification = juce::Justification::centred;
    int textInset = 0;

    /** The time source of the hover fade. */
    MillisecondClock clock;

    static constexpr int hoverFadeMs = 150;
    static constexpr int hoverTimerIntervalMs = 33;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

protected:
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;
    void internalClickCallback (const juce::ModifierKeys& modifiers) override;

private:
    void timerCallback() override;
    bool isMenuHoverLocked() const;
    bool isShortcutAccentFill (juce::Colour fill) const;
    juce::Colour getFilledHoverTarget (juce::Colour fill) const;

    bool deliveringUserClick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
