#pragma once

#include "ui/painting/ShadowSpec.h"

/** The look of a rounded panel card: two soft shadows, a vertical gradient fill, a sheen over
    the top, a shade over the bottom and an outline. Default-constructed, it draws nothing
    visible (every colour is transparent). */
struct PanelStyle
{
    ShadowSpec outerShadow { juce::Colour (0x00000000), 52, 8.0f, 16.0f };
    ShadowSpec innerShadow { juce::Colour (0x00000000), 28, 2.0f, 3.0f };
    juce::Colour fillTop { 0x00000000 };
    juce::Colour fillBottom { 0x00000000 };
    juce::Colour outline { 0x00000000 };
    juce::Colour topSheen { 0x00000000 };
    juce::Colour bottomShade { 0x00000000 };
    float cornerRadius = 18.0f;
    float outlineWidth = 1.0f;
};

/** The style of the info and advanced panels and of the dialogs. */
PanelStyle getDefaultPanelStyle();

/** The style of the preset popup, derived from its base colour. */
PanelStyle makePopupPanelStyle (juce::Colour base);
