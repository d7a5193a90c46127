/*
 * Builds and places the shared parts of a dialog card: plain labels, the two-label header and the
 * filled buttons. setUpHeader and setUpButton add each child to the card once, when it is built.
 * layOutHeader and layOutButtons only set bounds, from the card's layout, so the setup calls must
 * come first; the header layout measures the brand label's text. layOutHeader hands back the area
 * below its strip for the card's own content.
 */
#include "ui/dialogs/DialogStyling.h"

#include "ui/dialogs/MeasureTextWidth.h"
#include "ui/fonts/FontMakers.h"

#include <algorithm>

namespace DialogStyling
{
    void setUpLabel (juce::Component& parent, juce::Label& label, const juce::String& text, const juce::Font& font,
        juce::Colour colour, juce::Justification justification)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (font);
        label.setColour (juce::Label::textColourId, colour);
        label.setJustificationType (justification);
        label.setEditable (false, false, false);
        parent.addAndMakeVisible (label);
    }

    void setUpHeader (juce::Component& parent, juce::Label& brandLabel, juce::Label& titleLabel, const juce::String& title)
    {
        setUpLabel (parent, brandLabel, brandText, makeMontserratBoldFont (16.0f), juce::Colour (headerTextColour),
            juce::Justification::centredLeft);
        setUpLabel (parent, titleLabel, title, makeMontserratFont (16.0f), juce::Colour (headerTextColour),
            juce::Justification::centredLeft);
    }

    juce::Rectangle<int> layOutHeader (juce::Rectangle<int> bounds, int stripHeight, juce::Label& brandLabel,
        juce::Label& titleLabel)
    {
        // The strip is capped at the height of bounds, so a very short card gives all of it to the
        // header and gets an empty area back. The 12 by 6 inset keeps the text off the card's
        // edges.
        auto header = bounds.removeFromTop (std::min (bounds.getHeight(), stripHeight)).reduced (12, 6);
        // The brand label gets exactly its text's width, measured in the same bold 16 font that
        // setUpHeader gave it and capped at the header's width. The title takes whatever is left,
        // which may be nothing.
        const int brandWidth = std::min (header.getWidth(),
            measureTextWidth (brandLabel.getText(), makeMontserratBoldFont (16.0f)));
        brandLabel.setBounds (header.removeFromLeft (brandWidth));
        titleLabel.setBounds (header);
        return bounds;
    }

    void setUpButton (juce::Component& parent, BarButton& button, const juce::String& text)
    {
        parent.addAndMakeVisible (button);
        button.setButtonText (text);
        button.alwaysLightText = true;
        button.filledStyle = true;
        button.useRoleColours = true;
    }

    void layOutButtons (int width, int height, BarButton& confirmButton, BarButton& cancelButton)
    {
        // The row sits a fixed distance above the bottom edge whatever the card's height.
        const int y = height - buttonBottomOffset;

        // Visibility picks the layout, so a one-button card must hide its cancel button before
        // this runs. For width 480 the pair spans 2 * 128 + 20 = 276, so confirm starts at 102 and
        // cancel at 250.
        if (cancelButton.isVisible())
        {
            const int x = (width - (2 * buttonWidth + buttonGap)) / 2;
            confirmButton.setBounds (x, y, buttonWidth, buttonHeight);
            cancelButton.setBounds (x + buttonWidth + buttonGap, y, buttonWidth, buttonHeight);
        }
        else
        {
            // For width 480 the lone button starts at (480 - 128) / 2 = 176.
            confirmButton.setBounds ((width - buttonWidth) / 2, y, buttonWidth, buttonHeight);
        }
    }
} // namespace DialogStyling
