#pragma once

#include "ui/components/MillisecondClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An invisible button over the area that toggles the info panel. It keeps a hover amount
    that fades in and out over 150 ms (smoothstep), which its look-and-feel draws as a wash. */
class ZelmorPanelToggleHitboxButton : public juce::TextButton
{
public:
    explicit ZelmorPanelToggleHitboxButton (const juce::String& buttonName = {});
    ~ZelmorPanelToggleHitboxButton() override;

    /** Starts a hover fade from the current amount towards target. */
    void startHoverFade (float target);
    /** Advances the hover fade to nowMs. */
    void tick (juce::uint32 nowMs);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    static constexpr int hoverFadeMs = 150;

    float hoverAmount = 0.0f;
    float hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    bool hoverAnimating = false;

    /** The time source of the hover fade. */
    MillisecondClock clock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelmorPanelToggleHitboxButton)
};
