#pragma once

#include "ui/painting/PanelStyle.h"

/** Paints the rounded card of a panel filling bounds: its two soft shadows, gradient fill,
    top sheen, bottom shade and outline, all clipped to the card's rounded outline. Leaves
    the Graphics state as it found it. */
void paintPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const PanelStyle& style);

/** Draws one soft shadow of a panel: the rounded rectangle of bounds grown by the shadow's
    spread and moved down by its offset, blurred. Nothing for a transparent shadow. */
void drawPanelShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, const ShadowSpec& shadow);
