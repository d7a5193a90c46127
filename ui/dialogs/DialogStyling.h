#pragma once

#include "ui/components/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The look shared by the dialog cards: the "Zelmor  |" brand and title header, the labels and
    the filled bar buttons. */
namespace DialogStyling
{
    inline constexpr const char* brandText = "Zelmor  |";
    inline constexpr juce::uint32 headerTextColour = 0xFFF2F0E9;
    inline constexpr int buttonWidth = 128;
    inline constexpr int buttonHeight = 32;
    inline constexpr int buttonGap = 20;
    inline constexpr int buttonBottomOffset = 44;

    /** Makes label a visible, non-editable child of parent with this text and look. */
    void setUpLabel (juce::Component& parent, juce::Label& label, const juce::String& text, const juce::Font& font,
        juce::Colour colour, juce::Justification justification);

    /** Sets up the brand and title labels of a card's header. */
    void setUpHeader (juce::Component& parent, juce::Label& brandLabel, juce::Label& titleLabel, const juce::String& title);

    /** Lays out the header in the top strip of the given height and returns the area below that strip. */
    juce::Rectangle<int> layOutHeader (juce::Rectangle<int> bounds, int stripHeight, juce::Label& brandLabel,
        juce::Label& titleLabel);

    /** Makes button a visible child of parent: filled bar, white text, accent hover. */
    void setUpButton (juce::Component& parent, BarButton& button, const juce::String& text);

    /** Places the confirm button (and the cancel button while it is visible) centred in the
        button row of a card of the given size. */
    void layOutButtons (int width, int height, BarButton& confirmButton, BarButton& cancelButton);
} // namespace DialogStyling
