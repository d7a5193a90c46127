/*
 * Builds and lays out the generic text-entry card: header, prompt label, one text editor and
 * CONFIRM / CANCEL buttons. returnConfirms picks the mode once, at construction. When it is true,
 * the editor is single-line and its Return press is forwarded to onReturnKey. When it is false,
 * the editor is multi-line and Return inserts a newline, and returnKeyConfirms reports false so
 * the host does not confirm on a plain Return.
 */
#include "ui/dialogs/TextInputContent.h"

#include "ui/dialogs/DialogStyling.h"
#include "ui/fonts/FontMakers.h"

#include <algorithm>

namespace ZelDialog
{
    namespace
    {
        constexpr juce::uint32 accentColour = 0xFFD368AC;
    }

    TextInputContent::TextInputContent (const juce::String& title, const juce::String& prompt,
        const juce::String& initialText, bool shouldReturnConfirm)
        : confirmButton ("Confirm", makeMontserratFont (16.0f))
        , cancelButton ("Cancel", makeMontserratFont (16.0f))
        , returnConfirms (shouldReturnConfirm)
    {
        DialogStyling::setUpHeader (*this, brandLabel, titleLabel, title);
        DialogStyling::setUpLabel (*this, promptLabel, prompt, makeMontserratFont (16.0f), juce::Colour (0xFFFFFFFF),
            juce::Justification::centred);

        addAndMakeVisible (textEditor);
        // Multi-line and word-wrapped together, both only when Return does not confirm.
        textEditor.setMultiLine (!returnConfirms, !returnConfirms);
        textEditor.setReturnKeyStartsNewLine (!returnConfirms);
        textEditor.setFont (makeMontserratFont (16.0f));
        // Sets the starting text and sends a change notification.
        textEditor.setText (initialText, true);
        textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour::fromString ("FF2d2d2d"));
        textEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xFFFFFFFF));
        textEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
        textEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
        textEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (accentColour).withAlpha ((juce::uint8) 66));
        textEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xFFFFFFFF));
        textEditor.setColour (juce::CaretComponent::caretColourId, juce::Colour (accentColour));
        textEditor.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xFFFFFFFF).withAlpha ((juce::uint8) 128));
        textEditor.setColour (juce::ScrollBar::trackColourId, juce::Colour::fromString ("FF383838"));
        textEditor.setJustification (juce::Justification::centred);
        textEditor.setPopupMenuEnabled (true);

        DialogStyling::setUpButton (*this, confirmButton, "CONFIRM");
        DialogStyling::setUpButton (*this, cancelButton, "CANCEL");

        // onReturnKey is looked up at each press, so the opener may assign it after construction;
        // an unset callback makes Return do nothing.
        if (returnConfirms)
            textEditor.onReturnPressed = [this]
            {
                if (onReturnKey)
                    onReturnKey();
            };

        // Contents size themselves; a subclass may resize again afterwards.
        setSize (contentWidth, contentHeight);
    }

    bool TextInputContent::returnKeyConfirms() const
    {
        return returnConfirms;
    }

    void TextInputContent::resized()
    {
        auto area = DialogStyling::layOutHeader (getLocalBounds(), headerHeight, brandLabel, titleLabel);
        // The prompt takes up to 40 px and is inset 12 px at the sides and 6 px vertically; the
        // min keeps the removal within what is left.
        promptLabel.setBounds (area.removeFromTop (std::min (40, area.getHeight())).reduced (12, 6));

        // Single-line: a 32 px field with 24 px side margins, its width kept non-negative.
        if (returnConfirms)
            textEditor.setBounds (area.removeFromTop (std::min (32, area.getHeight()))
                                      .withX (24)
                                      .withWidth (std::max (0, getWidth() - 48)));
        else
            textEditor.setBounds (area.removeFromTop (std::min (getHeight() - 160, area.getHeight())).reduced (24, 6));

        // The buttons are placed from the full card size, independent of the remaining area.
        DialogStyling::layOutButtons (getWidth(), getHeight(), confirmButton, cancelButton);
    }
} // namespace ZelDialog
