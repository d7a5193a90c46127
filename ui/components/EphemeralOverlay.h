#pragma once

#include "ui/components/MillisecondClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A translucent rounded rectangle laid over a button or display. Mode 0 flashes (fade in,
    fade out, repeat, hide); mode 1 fades in and holds; mode 2 fades out and hides. Its
    opacity is the component alpha; the owner's timer drives it through tick. */
class EphemeralOverlay : public juce::Component
{
public:
    EphemeralOverlay();
    ~EphemeralOverlay() override;

    /** Starts repeatCount flashes from alpha 0: fade in to peakAlpha, then fade out. */
    void flash (int fadeInDurationMs, int fadeOutDurationMs, float peak, int repeatCount);
    /** Advances the current phase to nowMs. */
    void tick (juce::uint32 nowMs);

    void paint (juce::Graphics& g) override;

    enum Mode
    {
        flashMode = 0,
        fadeInAndHold = 1,
        fadeOutAndHide = 2
    };

    int mode = flashMode;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float peakAlpha = 0.2f;
    float phaseStartAlpha = 0.0f;
    bool fadingOut = false;
    int repeatsLeft = 0;
    juce::uint32 phaseStartMs = 0;
    bool roundTopLeft = true, roundTopRight = true, roundBottomRight = true, roundBottomLeft = true;
    float cornerRadius = 12.0f;
    juce::Colour overlayColour { 0x33FFFFFF };

    /** The time source of flash. */
    MillisecondClock clock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
