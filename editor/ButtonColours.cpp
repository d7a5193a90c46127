/*
 * Maps editor states to fill and text colour pairs for bar buttons. Callers pick a pair with one
 * of the free functions and push it onto a button with applyTo.
 */
#include "editor/ButtonColours.h"

void ButtonColours::applyTo (BarButton& button) const
{
    button.setCustomColours (fill, text);
}

ButtonColours shortcutsButtonColours (bool enabled)
{
    return { enabled ? EditorColours::accent : EditorColours::darkFill, juce::Colours::white };
}

ButtonColours limiterButtonColours (int mode)
{
    switch (mode)
    {
        case 1:
            return { EditorColours::lightFill, juce::Colours::white };
        case 2:
            return { EditorColours::lightFill, EditorColours::darkFill };
        // Any index other than 1 or 2, negatives included, falls to the dark fill with white text.
        default:
            return { EditorColours::darkFill, juce::Colours::white };
    }
}

ButtonColours toggleButtonColours (bool lightFill, bool darkText)
{
    return { lightFill ? EditorColours::lightFill : EditorColours::darkFill,
        darkText ? EditorColours::darkFill : juce::Colours::white };
}
