/*
 * Paints the shared panel style with a 12-pixel corner and runs a linear alpha fade-in that the
 * owner's tick advances.
 */
#include "ui/components/InfoPanel.h"

#include "ui/components/AnimationMath.h"
#include "ui/painting/PanelPainter.h"

void InfoPanel::paint (juce::Graphics& g)
{
    auto style = getDefaultPanelStyle();
    style.cornerRadius = 12.0f;
    paintPanel (g, getLocalBounds().toFloat(), style);
}

void InfoPanel::fadeIn (int durationMs)
{
    fadeStartMs = clock.now();
    fadeDurationMs = durationMs;
    // A zero or negative duration shows the panel at once at full opacity.
    fading = durationMs > 0;
    setAlpha (fading ? 0.0f : 1.0f);
    setVisible (true);
}

void InfoPanel::tick (juce::uint32 nowMs)
{
    if (!fading)
        return;

    const auto amount = AnimationMath::progress (nowMs, fadeStartMs, fadeDurationMs);
    // Fading ends on the tick whose progress reaches 1.
    fading = amount < 1.0f;
    setAlpha (amount);
}
