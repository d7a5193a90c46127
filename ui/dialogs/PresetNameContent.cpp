/*
 * Lays out the short name card: it keeps the inherited header, buttons and prompt-and-field pair,
 * but centres the prompt and a single-line field as one block in the gap above the buttons. It
 * also sets a smaller prompt font.
 */
#include "ui/dialogs/PresetNameContent.h"

#include "ui/dialogs/DialogStyling.h"
#include "ui/fonts/FontMakers.h"

#include <algorithm>

namespace ZelDialog
{
    PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& prompt,
        const juce::String& initialText)
        : TextInputContent (title, prompt, initialText, true)
    {
        // The base constructor sized the card to its own height; this resize triggers the override
        // below, because the size changes.
        setSize (contentWidth, contentHeight);
        promptLabel.setFont (makeMontserratFont (15.0f));
        // Lays out again after the font change, since setSize calls resized only when the size
        // actually differs.
        resized();
    }

    void PresetNameContent::resized()
    {
        const int width = getWidth();
        const int height = getHeight();
        // Clamped so a card shorter than the header still gets sane positions.
        const int headerBottom = std::min (height, headerHeight);

        DialogStyling::layOutHeader (getLocalBounds(), headerHeight, brandLabel, titleLabel);

        // The 60 px prompt-and-field block sits centred between the header and the button row.
        const int buttonRowTop = height - DialogStyling::buttonBottomOffset;
        // The block runs from the prompt's top (offset 6) to the field's bottom (offset 60); with
        // a 100 px gap the margin is 20, putting the prompt at headerBottom + 26 and the field at
        // headerBottom + 48.
        const int margin = std::max (0, (std::max (0, buttonRowTop - headerBottom) - 60) / 2);
        promptLabel.setBounds (12, headerBottom + 6 + margin, std::max (0, width - 24), 16);
        textEditor.setBounds (24, headerBottom + 28 + margin, std::max (0, width - 48), 32);

        DialogStyling::layOutButtons (width, height, confirmButton, cancelButton);
    }
} // namespace ZelDialog
