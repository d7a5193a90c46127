#pragma once

#include "ui/components/BarButton.h"

/** Fill and text colour that the editor writes into a filled bar button. */
struct ButtonColours
{
    juce::Colour fill;
    juce::Colour text;

    /** Sets the button's custom fill and text and switches it to them. */
    void applyTo (BarButton& button) const;
};

/** The accent fill while shortcuts are enabled, dark while they are disabled. */
ButtonColours shortcutsButtonColours (bool enabled);

/** OFF dark with white text, SAFE light with white text, AGGRO light with dark text. */
ButtonColours limiterButtonColours (int mode);

/** Light or dark fill, dark or white text. */
ButtonColours toggleButtonColours (bool lightFill, bool darkText);

namespace EditorColours
{
    inline const juce::Colour lightFill { 0xFFE6E7E8 };
    inline const juce::Colour darkFill { 0xFF2D2D2D };
    inline const juce::Colour dimmedText { 0xFF8E8E8E };
    inline const juce::Colour accent { 0xFFD368AC };
    inline const juce::Colour slotFlash { 0xFFB84444 };
} // namespace EditorColours
