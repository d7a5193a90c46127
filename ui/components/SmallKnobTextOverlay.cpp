/*
 * Runs a small state machine (idle, dragging, released, fadingBack) that decides whether a knob's
 * name or value text is shown over it. The knob's drag callbacks move it into dragging and then
 * released. tick moves it from released to fadingBack after the hold, and from fadingBack to idle
 * after the fade. paint cross-fades the two texts by valueAlpha, with the name getting the
 * remaining opacity.
 */
#include "ui/components/SmallKnobTextOverlay.h"

#include "ui/components/AnimationMath.h"
#include "ui/fonts/FontMakers.h"

SmallKnobTextOverlay::SmallKnobTextOverlay()
    : font (makeMontserratFont (16.0f))
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

SmallKnobTextOverlay::~SmallKnobTextOverlay() = default;

void SmallKnobTextOverlay::dragStarted()
{
    state = dragging;
    valueAlpha = 1.0f;
    valueText = getValueText();
    repaint();
}

void SmallKnobTextOverlay::valueChanged()
{
    // Changes that arrive with no drag in progress leave the shown text untouched.
    if (state != dragging)
        return;

    valueText = getValueText();
    repaint();
}

void SmallKnobTextOverlay::dragEnded (juce::uint32 nowMs)
{
    if (state != dragging)
        return;

    releasedAtMs = nowMs;
    state = released;
    valueText = getValueText();
    valueAlpha = 1.0f;
    repaint();
}

void SmallKnobTextOverlay::tick (juce::uint32 nowMs)
{
    if (state == released)
    {
        // The hold is measured from the release stamp; until 1500 ms have passed nothing changes.
        if (AnimationMath::elapsedMs (nowMs, releasedAtMs) < (juce::uint32) holdMs)
            return;

        fadeFromAlpha = valueAlpha;
        state = fadingBack;
        fadeStartMs = nowMs;
    }

    if (state != fadingBack)
        return;

    const auto d = AnimationMath::progress (nowMs, fadeStartMs, fadeMs);
    // valueAlpha is the alpha at hold end scaled by 1 - d, so with d at 0.5 a full alpha of 1
    // shows as 0.5.
    valueAlpha = fadeFromAlpha * (1.0f - d);

    if (d >= 1.0f)
    {
        state = idle;
        valueAlpha = 0.0f;
    }

    repaint();
}

juce::String SmallKnobTextOverlay::getValueText() const
{
    if (slider == nullptr)
        return {};

    const auto v = slider->getValue();

    // Percent mode rounds the raw value: 37.4 shows as "37%".
    if (displayMode == 1)
        return juce::String (juce::roundToInt (v)) + "%";

    if (slider->textFromValueFunction != nullptr)
    {
        const auto t = slider->textFromValueFunction (v).trim();

        if (t.equalsIgnoreCase ("off"))
            return "OFF";

        // A suffix already present in any letter case is kept, so "1.2 kHz" does not get a second
        // one.
        return t.endsWithIgnoreCase ("hz") ? t : t + "hz";
    }

    return juce::String (juce::roundToInt (v)) + "hz";
}

void SmallKnobTextOverlay::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (font);

    const auto nameAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - valueAlpha);
    const auto valAlpha = juce::jlimit (0.0f, 1.0f, valueAlpha);
    const auto area = getLocalBounds();

    if (nameAlpha > 0.001f)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOpacity (nameAlpha);
        g.drawText (labelText, area, juce::Justification::centred, false);
    }

    if (valAlpha > 0.001f)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOpacity (valAlpha);
        // An empty stored text, as before any drag, falls back to reading the knob now.
        g.drawText (valueText.isNotEmpty() ? valueText : getValueText(), area, juce::Justification::centred, false);
    }
}
