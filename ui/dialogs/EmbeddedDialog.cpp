#include "ui/dialogs/EmbeddedDialog.h"

#include "editor/TrimbelAudioProcessorEditor.h"

#include <atomic>

namespace
{
    /** What one dialog's finisher carries; every copy of the finisher shares it, and with it the
        once flag. */
    struct DialogResultState
    {
        std::shared_ptr<std::atomic<bool>> once;
        juce::Component::SafePointer<juce::Component> editor;
        juce::Component::SafePointer<juce::Component> host;
        ZelDialog::ZelModalContent* content = nullptr;
        DialogResultCallback onResult;
    };

    void deliverDialogResult (const DialogResultState& state, int result)
    {
        auto* editor = dynamic_cast<TrimbelAudioProcessorEditor*> (state.editor.getComponent());
        auto* host = state.host.getComponent();

        if (editor == nullptr || host == nullptr)
            return;

        if (state.onResult && state.content != nullptr)
            state.onResult (state.content, result);

        // The callback may have done anything, even closed the window.
        if (state.editor == nullptr || state.host == nullptr)
            return;

        editor->dismissDialog (host);
    }

    std::function<void (int)> makeFinisher (std::shared_ptr<const DialogResultState> state)
    {
        return [state] (int result)
        {
            // Deleting the dialog below can delete this very function (a button's onClick holds
            // a copy): from here on only the local reference is used.
            auto keep = state;

            if (keep->once->exchange (true))
                return;

            auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

            if (messageManager == nullptr)
                return;

            if (messageManager->isThisTheMessageThread())
            {
                deliverDialogResult (*keep, result);
                return;
            }

            juce::MessageManager::callAsync ([keep, result]
                { deliverDialogResult (*keep, result); });
        };
    }
} // namespace

void showEmbeddedDialog (juce::Component* editor, std::unique_ptr<ZelDialog::ZelModalContent> content,
    DialogWiring wireContent, DialogResultCallback onResult)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    auto* pluginEditor = dynamic_cast<TrimbelAudioProcessorEditor*> (editor);

    // A dialog cannot be pushed on a window that is going away: nothing would ever answer it.
    if (pluginEditor == nullptr || content == nullptr || messageManager == nullptr
        || !messageManager->isThisTheMessageThread() || pluginEditor->isShuttingDown)
        return;

    auto state = std::make_shared<DialogResultState>();
    state->once = std::make_shared<std::atomic<bool>> (false);
    state->content = content.get();
    state->onResult = std::move (onResult);

    auto host = std::make_unique<ZelDialog::EmbeddedDialogHost> (std::move (content), std::function<void (int)> {});
    auto* hostPointer = host.get();
    state->editor = editor;
    state->host = hostPointer;

    auto finisher = makeFinisher (state);
    hostPointer->onFinished = finisher;

    // The dialog underneath gets its focused field back once this one is gone.
    if (auto* below = dynamic_cast<ZelDialog::EmbeddedDialogHost*> (pluginEditor->topDialog.getComponent()))
        below->rememberFocusedChild();

    pluginEditor->addAndMakeVisible (*hostPointer);
    hostPointer->setBounds (0, 0, pluginEditor->getWidth(), pluginEditor->getHeight());
    hostPointer->toFront (true);
    hostPointer->grabKeyboardFocus();
    pluginEditor->openDialogs.push_back (std::move (host));
    pluginEditor->refreshDialogStack();

    // After the push, so that the wiring can move the focus into the card.
    if (wireContent)
        wireContent (state->content, hostPointer, finisher);
}
