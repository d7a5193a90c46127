#pragma once

#include "tests/editor/EditorTestSupport.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/PresetNameContent.h"

#include <vector>

namespace DialogTest
{
    /** The editor's top dialog host, or null. */
    ZelDialog::EmbeddedDialogHost* topHost (TrimbelAudioProcessorEditor& editor);

    /** The top dialog's content as the given type, or null. */
    template <typename Content>
    Content* topContent (TrimbelAudioProcessorEditor& editor)
    {
        auto* host = topHost (editor);
        return host != nullptr ? dynamic_cast<Content*> (host->content.get()) : nullptr;
    }

    /** Records every result a dialog delivers. */
    struct ResultLog
    {
        std::vector<int> results;
        std::vector<juce::String> texts;

        std::function<void (int)> confirmCallback();
        std::function<void (int, const juce::String&)> nameCallback();
    };

    /** A left click that goes through the button's own click handling. */
    void clickButton (juce::Button& button);
} // namespace DialogTest
