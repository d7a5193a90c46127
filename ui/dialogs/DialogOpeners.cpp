#include "ui/dialogs/DialogOpeners.h"

#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialog.h"
#include "ui/dialogs/PresetNameContent.h"

namespace
{
    void connectButtons (BarButton& confirmButton, BarButton& cancelButton, const std::function<void (int)>& finisher)
    {
        // On the message thread the finisher delivers at once and deletes the dialog, clicked
        // button included; nothing may touch either after the call.
        confirmButton.onClick = [finisher]
        {
            if (finisher)
                finisher (1);
        };
        cancelButton.onClick = [finisher]
        {
            if (finisher)
                finisher (0);
        };
    }

    void applyDialogLookAndFeel (juce::Component& host, ZelDialog::ZelModalContent& content)
    {
        if (&host.getLookAndFeel() != &content.dialogLookAndFeel)
            host.setLookAndFeel (&content.dialogLookAndFeel);
    }

    void wireConfirmContent (ZelDialog::ZelModalContent* content, juce::Component* host, std::function<void (int)> finisher)
    {
        auto* confirm = dynamic_cast<ZelDialog::ConfirmContent*> (content);

        if (confirm == nullptr || host == nullptr)
            return;

        connectButtons (confirm->confirmButton, confirm->cancelButton, finisher);
        applyDialogLookAndFeel (*host, *confirm);
    }

    void wirePresetNameContent (ZelDialog::ZelModalContent* content, juce::Component* host, std::function<void (int)> finisher)
    {
        auto* nameContent = dynamic_cast<ZelDialog::PresetNameContent*> (content);

        if (nameContent == nullptr || host == nullptr)
            return;

        connectButtons (nameContent->confirmButton, nameContent->cancelButton, finisher);
        applyDialogLookAndFeel (*host, *nameContent);

        // Typing replaces the proposed name. The dialog remembers its field, so that the focus
        // goes there whenever it comes back to the window.
        auto& field = nameContent->textEditor;

        if (auto* dialogHost = dynamic_cast<ZelDialog::EmbeddedDialogHost*> (host))
            dialogHost->giveFocusTo (field);
        else
            field.grabKeyboardFocus();

        field.setCaretPosition (0);
        field.setHighlightedRegion ({ 0, field.getTotalNumChars() });

        // The text field still reads its own state after its Return handler: the result goes
        // through a posted call so that the dialog is not deleted under it.
        nameContent->onReturnKey = [safeHost = juce::Component::SafePointer<juce::Component> (host)]
        {
            if (auto* dialogHost = dynamic_cast<ZelDialog::EmbeddedDialogHost*> (safeHost.getComponent()))
                dialogHost->finish (1);
        };
    }
} // namespace

void showConfirm (juce::Component* editor, const juce::String& title, const juce::String& message,
    const juce::String& confirmText, const juce::String& cancelText, std::function<void (int)> onResult)
{
    auto content = std::make_unique<ZelDialog::ConfirmContent> (title, message, confirmText, cancelText);

    auto adapter = [callback = std::move (onResult)] (ZelDialog::ZelModalContent*, int result)
    {
        if (callback)
            callback (result);
    };

    showEmbeddedDialog (editor, std::move (content), wireConfirmContent, std::move (adapter));
}

void showPresetNameDialog (juce::Component* editor, const juce::String& title, const juce::String& prompt,
    const juce::String& initialText, std::function<void (int, const juce::String&)> onResult)
{
    auto content = std::make_unique<ZelDialog::PresetNameContent> (title, prompt, initialText);

    auto adapter = [callback = std::move (onResult)] (ZelDialog::ZelModalContent* finished, int result)
    {
        if (!callback)
            return;

        auto* nameContent = dynamic_cast<ZelDialog::PresetNameContent*> (finished);
        callback (result, nameContent != nullptr ? nameContent->textEditor.getText() : juce::String());
    };

    showEmbeddedDialog (editor, std::move (content), wirePresetNameContent, std::move (adapter));
}
