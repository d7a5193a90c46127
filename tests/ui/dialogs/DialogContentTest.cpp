// The dialog cards: their texts, buttons and layout, the name field's keys, and each dialog
// rendered over the editor.

#include "support/ImageProbes.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/DialogOpeners.h"
#include "ui/dialogs/MeasureTextWidth.h"
#include "ui/dialogs/ZelDialogLookAndFeel.h"
#include "ui/fonts/FontMakers.h"

using namespace EditorTest;
using namespace DialogTest;

namespace
{
    // Ctrl+Return is built with a zero text character, so it matches on key code and modifier
    // alone.
    const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);
    const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    const juce::KeyPress ctrlReturnKey (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);

    using ImageProbes::countPixelsBrighterThan;
} // namespace

// One row of the confirm-button table: the texts given to ConfirmContent, the upper-cased labels
// the buttons must then show, whether Cancel is visible, and the confirm button's expected left
// edge.
struct ConfirmTextCase
{
    const char* name;
    const char* confirmText;
    const char* cancelText;
    const char* confirmLabel;
    const char* cancelLabel;
    bool cancelShown;
    // With two buttons the confirm edge is 102 and cancel starts at 250. That is 128 wide plus a
    // 20 pixel gap, ending at 378 and leaving 102 on each side of the 480 card. With one button it
    // is 176, which is (480 - 128) / 2, centring it.
    int confirmX;
};

class ConfirmButtons : public ::testing::TestWithParam<ConfirmTextCase>
{
};

// The cases show two fallbacks. An empty confirm text falls back to OK. An empty cancel text hides
// the cancel button, although its label still reads CANCEL.
TEST_P (ConfirmButtons, LabelsAreUpperCasedAndAMissingCancelLeavesOneCentredButton)
{
    const auto& c = GetParam();
    ZelDialog::ConfirmContent content ("Title", "Message", c.confirmText, c.cancelText);

    EXPECT_EQ (content.getWidth(), 480);
    EXPECT_EQ (content.getHeight(), 180);
    EXPECT_EQ (content.confirmButton.getButtonText(), c.confirmLabel);
    EXPECT_EQ (content.cancelButton.getButtonText(), c.cancelLabel);
    EXPECT_EQ (content.cancelButton.isVisible(), c.cancelShown);
    // Buttons sit at y 136 with height 32, ending at 168, 12 pixels above the bottom of the
    // 180-high card.
    EXPECT_EQ (content.confirmButton.getBounds(), juce::Rectangle<int> (c.confirmX, 136, 128, 32));

    if (c.cancelShown)
    {
        EXPECT_EQ (content.cancelButton.getBounds(), juce::Rectangle<int> (250, 136, 128, 32));
    }

    // The style flags are checked on both buttons, including a hidden cancel button.
    for (auto* button : { &content.confirmButton, &content.cancelButton })
    {
        EXPECT_TRUE (button->filledStyle);
        EXPECT_TRUE (button->alwaysLightText);
        EXPECT_TRUE (button->useRoleColours);
    }
}

// The name generator turns each row's name into the test suffix, so a failing row is reported as,
// for example, okOnly.
INSTANTIATE_TEST_SUITE_P (Texts, ConfirmButtons,
    ::testing::Values (ConfirmTextCase { "overwrite", "Overwrite", "Cancel", "OVERWRITE", "CANCEL", true, 102 },
        ConfirmTextCase { "delete", "Delete", "Cancel", "DELETE", "CANCEL", true, 102 },
        ConfirmTextCase { "okOnly", "ok", "", "OK", "CANCEL", false, 176 },
        ConfirmTextCase { "bothEmpty", "", "", "OK", "CANCEL", false, 176 },
        ConfirmTextCase { "emptyConfirm", "", "No", "OK", "NO", true, 102 }),
    [] (const ::testing::TestParamInfo<ConfirmTextCase>& param)
    { return std::string (param.param.name); });

// The measured brand width drives the title's place. The title starts at 12 + brandWidth and spans
// 456 - brandWidth, so brand and title together fill the 456 pixels inside the 12 pixel side
// margins of the 480 card.
TEST (DialogCards, HeadersAndMessagesFollowTheCardLayout)
{
    ZelDialog::ConfirmContent confirm ("Delete Preset", "Sure?", "Delete", "Cancel");
    const int brandWidth = measureTextWidth ("Zelmor  |", makeMontserratBoldFont (16.0f));
    // A width of zero would make the title span the full 456, so this lower bound keeps the layout
    // checks below meaningful.
    EXPECT_GT (brandWidth, 40);
    EXPECT_EQ (confirm.brandLabel.getText(), "Zelmor  |");
    EXPECT_EQ (confirm.brandLabel.getBounds(), juce::Rectangle<int> (12, 6, brandWidth, 28));
    EXPECT_EQ (confirm.titleLabel.getBounds(), juce::Rectangle<int> (12 + brandWidth, 6, 456 - brandWidth, 28));
    EXPECT_EQ (confirm.messageLabel.getBounds(), juce::Rectangle<int> (14, 46, 452, 68));
    EXPECT_EQ (confirm.titleLabel.getText(), "Delete Preset");
    EXPECT_EQ (confirm.messageLabel.getText(), "Sure?");
    EXPECT_EQ (confirm.brandLabel.findColour (juce::Label::textColourId), juce::Colour (0xFFF2F0E9));
    EXPECT_EQ (confirm.messageLabel.findColour (juce::Label::textColourId), juce::Colour (0xFFFFFFFF));
    EXPECT_EQ (confirm.messageLabel.getJustificationType(), juce::Justification::centred);
    EXPECT_FALSE (confirm.messageLabel.isEditable());

    // Multi-line input gets a taller 384 card. Return does not confirm there, so it stays free for
    // new lines. The buttons move to y 340, keeping the 12 pixel bottom margin (340 + 32 + 12 =
    // 384).
    ZelDialog::TextInputContent multiLine ("Notes", "Type", "text", false);
    EXPECT_EQ (multiLine.getBounds().getWidth(), 480);
    EXPECT_EQ (multiLine.getHeight(), 384);
    EXPECT_FALSE (multiLine.returnKeyConfirms());
    EXPECT_TRUE (multiLine.textEditor.isMultiLine());
    EXPECT_EQ (multiLine.brandLabel.getBounds(), juce::Rectangle<int> (12, 6, brandWidth, 36));
    EXPECT_EQ (multiLine.promptLabel.getBounds(), juce::Rectangle<int> (12, 54, 456, 28));
    EXPECT_EQ (multiLine.textEditor.getBounds(), juce::Rectangle<int> (24, 94, 432, 212));
    EXPECT_EQ (multiLine.confirmButton.getBounds(), juce::Rectangle<int> (102, 340, 128, 32));
    EXPECT_EQ (multiLine.cancelButton.getBounds(), juce::Rectangle<int> (250, 340, 128, 32));

    // The single-line name dialog is 192 high. Return confirms, and the buttons sit at 148, again
    // 12 pixels above the bottom (148 + 32 + 12 = 192).
    ZelDialog::PresetNameContent name ("Save Preset", "Enter a name for the new preset", "Kick");
    EXPECT_EQ (name.getWidth(), 480);
    EXPECT_EQ (name.getHeight(), 192);
    EXPECT_TRUE (name.returnKeyConfirms());
    EXPECT_FALSE (name.textEditor.isMultiLine());
    EXPECT_EQ (name.titleLabel.getBounds().getHeight(), 36);
    EXPECT_EQ (name.promptLabel.getBounds(), juce::Rectangle<int> (12, 74, 456, 16));
    EXPECT_EQ (name.textEditor.getBounds(), juce::Rectangle<int> (24, 96, 432, 32));
    EXPECT_EQ (name.confirmButton.getBounds(), juce::Rectangle<int> (102, 148, 128, 32));
    EXPECT_EQ (name.cancelButton.getBounds(), juce::Rectangle<int> (250, 148, 128, 32));
    EXPECT_EQ (name.confirmButton.getButtonText(), "CONFIRM");
    EXPECT_EQ (name.cancelButton.getButtonText(), "CANCEL");
    EXPECT_FLOAT_EQ (name.promptLabel.getFont().getHeight(), 15.0f);
    EXPECT_EQ (name.textEditor.getText(), "Kick");
    EXPECT_EQ (name.textEditor.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xFF2D2D2D));
    EXPECT_EQ (name.textEditor.findColour (juce::TextEditor::highlightColourId), juce::Colour (0x42D368AC));
}

// Opens the preset-name dialog over a fresh editor before each test, with results going into log.
// content points into the open host and is valid only while that dialog is open.
class NameDialog : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        showPresetNameDialog (editor.get(), "Save Preset", "Enter a name for the new preset", "My Preset",
            log.nameCallback());
        // topContent gives null when the top host holds another content type, so this assert stops
        // the test before content is ever dereferenced.
        content = topContent<ZelDialog::PresetNameContent> (*editor);
        ASSERT_NE (content, nullptr);
    }

    ResultLog log;
    ZelDialog::PresetNameContent* content = nullptr;
};

TEST_F (NameDialog, OpensWithTheProposedNameSelectedSoTypingReplacesIt)
{
    // The range 0 to 9 covers all of "My Preset", so the first typed character replaces the whole
    // proposal.
    EXPECT_EQ (content->textEditor.getHighlightedRegion(), juce::Range<int> (0, 9));
    // The host adopts the content's own look-and-feel, so the backdrop and card draw with the
    // dialog colours.
    EXPECT_EQ (&topHost (*editor)->getLookAndFeel(), &content->dialogLookAndFeel);

    content->textEditor.keyPressed (juce::KeyPress ('K', 0, 'K'));
    EXPECT_EQ (content->textEditor.getText(), "K");
}

TEST_F (NameDialog, ReturnInTheFieldAnswersOnceAfterTheKeyWithTheTextAsTyped)
{
    content->textEditor.setText ("  Kick  ");
    // Return is consumed by the field, but its answer is queued rather than delivered during the
    // key handler.
    EXPECT_TRUE (content->textEditor.keyPressed (returnKey));
    EXPECT_TRUE (log.results.empty()) << "the field is still handling its key";
    // A second Return before the queued answer arrives must not produce a second answer. After the
    // pump exactly one result is logged.
    EXPECT_TRUE (content->textEditor.keyPressed (returnKey));
    pump (30);

    ASSERT_EQ (log.results.size(), 1u);
    EXPECT_EQ (log.results[0], 1);
    // The text is delivered as typed, with its surrounding spaces kept.
    EXPECT_EQ (log.texts[0], "  Kick  ");
    EXPECT_EQ (editor->openDialogCount, 0);
}

TEST_F (NameDialog, EscapeInTheFieldIsSwallowedButCtrlReturnConfirms)
{
    // Escape is consumed by the field yet neither answers nor closes the dialog, as the unchanged
    // count below shows.
    EXPECT_TRUE (content->textEditor.keyPressed (escapeKey));
    pump (20);
    EXPECT_TRUE (log.results.empty());
    EXPECT_EQ (editor->openDialogCount, 1);

    // The field leaves Ctrl+Return to the dialog.
    EXPECT_FALSE (content->textEditor.keyPressed (ctrlReturnKey));
    // Sent to the host, Ctrl+Return confirms with result 1.
    EXPECT_TRUE (topHost (*editor)->keyPressed (ctrlReturnKey));
    pump (20);
    ASSERT_EQ (log.results.size(), 1u);
    EXPECT_EQ (log.results[0], 1);
}

TEST_F (NameDialog, CancelDeliversZeroWithTheCurrentText)
{
    content->textEditor.setText ("Half typed");
    // No pump is needed here: a button click answers during the click itself, unlike a key press.
    clickButton (content->cancelButton);

    ASSERT_EQ (log.results.size(), 1u);
    EXPECT_EQ (log.results[0], 0);
    EXPECT_EQ (log.texts[0], "Half typed");
    EXPECT_EQ (editor->openDialogCount, 0);
}

// Draws background and outline straight through the look-and-feel on an unfocused field. The
// centre pixel must equal the set background, and the corner must stay transparent because the
// fill is rounded. No pixel may exceed half brightness, meaning no outline was drawn.
TEST (DialogLookAndFeel, AFieldShowsItsOutlineOnlyWhileFocused)
{
    ZelDialog::LookAndFeel lookAndFeel;
    juce::TextEditor field;
    field.setSize (100, 32);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF2D2D2D));

    // The image starts cleared to transparent, so the corner alpha check sees exactly what the
    // fill left untouched.
    juce::Image image (juce::Image::ARGB, 100, 32, true);
    {
        juce::Graphics g (image);
        lookAndFeel.fillTextEditorBackground (g, 100, 32, field);
        lookAndFeel.drawTextEditorOutline (g, 100, 32, field);
    }

    EXPECT_EQ (image.getPixelAt (50, 16), juce::Colour (0xFF2D2D2D));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corners";
    EXPECT_EQ (countPixelsBrighterThan (image, image.getBounds(), 0.5f), 0) << "no outline without focus";
    EXPECT_EQ (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xFF4C4C4C));
}

class DialogRender : public EditorFixture
{
};

TEST_F (DialogRender, EachDialogDrawsItsCardOverTheDarkenedEditor)
{
    // The editor is rendered without a dialog first, as the brightness reference for the darkened
    // backdrop.
    const auto plain = renderToPng (*editor, "dialog_editor_without_dialog");

    struct Shown
    {
        const char* file;
        std::function<void()> open;
    };

    // Each entry opens one dialog with a null callback. The file name is used both for the PNG and
    // in failure messages.
    const Shown dialogs[] {
        { "dialog_overwrite", [this]
            {
                showConfirm (editor.get(), "Overwrite Preset", "\"Kick\" already exists. Overwrite it?", "Overwrite",
                    "Cancel", nullptr);
            } },
        { "dialog_delete", [this]
            {
                showConfirm (editor.get(), "Delete Preset",
                    "Are you sure you want to permanently delete\n\"User/Kick\"?", "Delete", "Cancel", nullptr);
            } },
        { "dialog_invalid_name", [this]
            {
                // The empty cancel text leaves a single centred OK button, which still lights the
                // button strip.
                showConfirm (editor.get(), "Invalid Name",
                    "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing "
                    "dots/spaces.",
                    "OK", "", nullptr);
            } },
        { "dialog_save_name", [this]
            {
                showPresetNameDialog (editor.get(), "Save Preset", "Enter a name for the new preset", "My Preset",
                    nullptr);
            } },
    };

    for (const auto& shown : dialogs)
    {
        shown.open();
        ASSERT_EQ (editor->openDialogCount, 1) << shown.file;
        auto* host = topHost (*editor);
        // The host fills the editor, so the content's bounds are already in the rendered image's
        // coordinates.
        const auto card = host->content->getBounds();
        const auto image = renderToPng (*editor, shown.file);

        // Outside the card the editor is darkened; the card's text is drawn in light colours.
        const juce::Point<int> corner { 4, 4 };
        // Corner (4, 4) lies outside every card. It must drop below 70% of its plain brightness;
        // the 0.01 slack lets an already black corner pass.
        EXPECT_LT (image.getPixelAt (corner.x, corner.y).getPerceivedBrightness(),
            plain.getPixelAt (corner.x, corner.y).getPerceivedBrightness() * 0.7f + 0.01f)
            << shown.file;
        // The header strip is the card's top 40 rows. The button strip starts 44 above the card
        // bottom. For the confirm card at y 174 and height 180 that is 354 - 44 = 310, which is
        // 174 + 136, the buttons' top.
        EXPECT_GT (countPixelsBrighterThan (image, card.withHeight (40), 0.75f), 40) << shown.file << " header";
        EXPECT_GT (countPixelsBrighterThan (image, { card.getX(), card.getBottom() - 44, card.getWidth(), 32 }, 0.75f), 40)
            << shown.file << " buttons";

        // Dismissing closes without answering, so each dialog starts from an empty stack, as the
        // assert checks.
        editor->dismissDialog (host);
        ASSERT_EQ (editor->openDialogCount, 0);
    }
}
