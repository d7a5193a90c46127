/*
 * Builds a modal message card: a header with brand and title labels, a centred message, and two
 * bar buttons whose captions default to OK and CANCEL when given empty. The constructor styles
 * every part through DialogStyling and fixes the size at 480 by 180. resized lays out the header
 * first, gives the message up to 80 pixels of the rest, and places the buttons by the full size.
 */
#include "ui/dialogs/ConfirmContent.h"

#include "ui/dialogs/DialogStyling.h"
#include "ui/fonts/FontMakers.h"

#include <algorithm>

namespace ZelDialog
{
    namespace
    {
        juce::String orDefault (const juce::String& text, const char* fallback)
        {
            return text.isEmpty() ? juce::String (fallback) : text;
        }
    } // namespace

    ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message,
        const juce::String& confirmText, const juce::String& cancelText)
        : confirmButton (orDefault (confirmText, "OK"), makeMontserratFont (16.0f))
        , cancelButton (orDefault (cancelText, "CANCEL"), makeMontserratFont (16.0f))
    {
        DialogStyling::setUpHeader (*this, brandLabel, titleLabel, title);
        DialogStyling::setUpLabel (*this, messageLabel, message, makeMontserratFont (16.0f), juce::Colour (0xFFFFFFFF),
            juce::Justification::centred);

        DialogStyling::setUpButton (*this, confirmButton, orDefault (confirmText, "OK").toUpperCase());
        DialogStyling::setUpButton (*this, cancelButton, orDefault (cancelText, "CANCEL").toUpperCase());

        // An empty cancel text makes a message with a single button.
        if (cancelText.isEmpty())
            cancelButton.setVisible (false);

        setSize (contentWidth, contentHeight);
    }

    void ConfirmContent::resized()
    {
        auto area = DialogStyling::layOutHeader (getLocalBounds(), headerHeight, brandLabel, titleLabel);
        // With less than 80 pixels left below the header, the message takes only what remains,
        // inset by 14 and 6 pixels.
        messageLabel.setBounds (area.removeFromTop (std::min (80, area.getHeight())).reduced (14, 6));
        DialogStyling::layOutButtons (getWidth(), getHeight(), confirmButton, cancelButton);
    }
} // namespace ZelDialog
