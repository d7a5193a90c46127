#pragma once

#include "ui/components/MillisecondClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that paints only the shadowed rounded panel card; its owner puts the panel's
    controls on it. It fades itself in, driven by its owner's animation tick. */
class InfoPanel : public juce::Component
{
public:
    InfoPanel() = default;

    void paint (juce::Graphics& g) override;

    /** Shows the panel at opacity 0 and starts a linear fade to full opacity over durationMs,
        timed from clock. */
    void fadeIn (int durationMs);
    /** Stops a running fade-in where it is. */
    void stopFadeIn() { fading = false; }
    /** Advances the fade-in to nowMs; does nothing when no fade runs. */
    void tick (juce::uint32 nowMs);
    bool isFadingIn() const { return fading; }

    /** The time source of the fade-in. */
    MillisecondClock clock;

private:
    bool fading = false;
    juce::uint32 fadeStartMs = 0;
    int fadeDurationMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
