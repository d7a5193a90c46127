/*
 * Tracks a 0..1 hover amount for a text button. Entering or pressing starts a fade to 1 and
 * exiting starts a fade to 0, each timed from clock. The owner's tick advances the fade through
 * AnimationMath::smoothstepFade and repaints until it finishes.
 */
#include "ui/components/ZelmorPanelToggleHitboxButton.h"

#include "ui/components/AnimationMath.h"

ZelmorPanelToggleHitboxButton::ZelmorPanelToggleHitboxButton (const juce::String& buttonName)
    : juce::TextButton (buttonName)
{
}

ZelmorPanelToggleHitboxButton::~ZelmorPanelToggleHitboxButton() = default;

void ZelmorPanelToggleHitboxButton::startHoverFade (float target)
{
    // Starting from the current amount lets a fade reversed midway continue without a jump.
    hoverFrom = hoverAmount;
    hoverTo = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = clock.now();
    hoverAnimating = true;
}

void ZelmorPanelToggleHitboxButton::tick (juce::uint32 nowMs)
{
    if (!hoverAnimating)
        return;

    bool finished = false;
    hoverAmount = AnimationMath::smoothstepFade (nowMs, hoverStartMs, hoverFadeMs, hoverFrom, hoverTo, finished);
    hoverAnimating = !finished;

    repaint();
}

void ZelmorPanelToggleHitboxButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::TextButton::mouseEnter (e);
    startHoverFade (1.0f);
}

void ZelmorPanelToggleHitboxButton::mouseExit (const juce::MouseEvent& e)
{
    juce::TextButton::mouseExit (e);
    startHoverFade (0.0f);
}

void ZelmorPanelToggleHitboxButton::mouseDown (const juce::MouseEvent& e)
{
    juce::TextButton::mouseDown (e);
    // Pressing fades to 1 as well, so the amount rises even without a prior enter.
    startHoverFade (1.0f);
}

void ZelmorPanelToggleHitboxButton::mouseUp (const juce::MouseEvent& e)
{
    juce::TextButton::mouseUp (e);
}
