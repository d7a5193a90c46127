#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Base look-and-feel of the dialogs and the call-out boxes: maps fonts to the embedded
    typefaces and otherwise keeps the framework's V4 look. */
class ZelGlobalLNF : public juce::LookAndFeel_V4
{
public:
    /** The embedded typeface chosen for the font, Montserrat Medium when that fails. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
};
