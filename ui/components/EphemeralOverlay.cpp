/*
 * Drives a small opacity state machine on the component alpha. flash sets up the phases and shows
 * the overlay; each tick from the owner then computes alpha from the time since the phase started.
 * Fading in goes from phaseStartAlpha to peakAlpha, and fading out from phaseStartAlpha to 0.
 * Flash mode loops the pair repeatsLeft times and then hides; the other modes stop after one
 * phase.
 */
#include "ui/components/EphemeralOverlay.h"

#include "ui/components/AnimationMath.h"

EphemeralOverlay::EphemeralOverlay()
{
    // It never takes clicks, so the control underneath stays usable while it shows.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay() = default;

void EphemeralOverlay::flash (int fadeInDurationMs, int fadeOutDurationMs, float peak, int repeatCount)
{
    mode = flashMode;
    // Durations and the repeat count are clamped to at least 1; the peak is clamped to 0..1.
    fadeInMs = juce::jmax (1, fadeInDurationMs);
    fadeOutMs = juce::jmax (1, fadeOutDurationMs);
    peakAlpha = juce::jlimit (0.0f, 1.0f, peak);
    repeatsLeft = juce::jmax (1, repeatCount);
    fadingOut = false;
    phaseStartMs = clock.now();
    phaseStartAlpha = 0.0f;

    setAlpha (0.0f);
    setVisible (true);
    // Raised above its siblings without taking keyboard focus.
    toFront (false);
    repaint();
}

void EphemeralOverlay::tick (juce::uint32 nowMs)
{
    // A hidden overlay with no alpha left needs no work.
    if (!isVisible() && getAlpha() <= 0.001f)
        return;

    float alpha = getAlpha();
    bool hide = false;

    if (!fadingOut)
    {
        const auto p = AnimationMath::progress (nowMs, phaseStartMs, fadeInMs);
        // Example: phaseStartAlpha 0, peakAlpha 0.2, and half the fade-in elapsed give alpha 0.1.
        alpha = phaseStartAlpha + (peakAlpha - phaseStartAlpha) * p;

        if (p >= 1.0f)
        {
            if (mode == flashMode)
            {
                // The fade-out starts from the peak reached and is timed from this tick.
                phaseStartAlpha = peakAlpha;
                fadingOut = true;
                phaseStartMs = nowMs;
            }
            else if (mode == fadeInAndHold)
            {
                alpha = peakAlpha;
            }
        }
    }
    else
    {
        const auto p = AnimationMath::progress (nowMs, phaseStartMs, fadeOutMs);
        // Example: starting at 0.2 with 75% of the fade-out elapsed gives 0.05.
        alpha = (1.0f - p) * phaseStartAlpha;

        if (p >= 1.0f)
        {
            if (mode == flashMode)
            {
                --repeatsLeft;
                alpha = 0.0f;

                if (repeatsLeft > 0)
                {
                    // Another repeat starts a fresh fade-in from 0.
                    phaseStartAlpha = 0.0f;
                    fadingOut = false;
                    phaseStartMs = nowMs;
                }
                else
                {
                    hide = true;
                }
            }
            else if (mode == fadeOutAndHide)
            {
                alpha = 0.0f;
                hide = true;
            }
        }
    }

    // Component::setAlpha keeps 8 bits and notifies only when they change.
    setAlpha (alpha);

    if (hide)
        setVisible (false);

    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    g.setColour (overlayColour);
    const auto bounds = getLocalBounds().toFloat();

    // addRoundedRectangle takes its corner flags in the order top-left, top-right, bottom-left,
    // bottom-right, which differs from the order of the fields.
    if (cornerRadius > 0.0f && (roundTopLeft || roundTopRight || roundBottomRight || roundBottomLeft))
    {
        juce::Path path;
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
            cornerRadius, cornerRadius, roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
        g.fillPath (path);
    }
    else
    {
        g.fillRect (bounds);
    }
}
