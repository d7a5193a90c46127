/*
 * Helpers shared by the dialog tests. topHost finds the editor's top dialog, giving null when none
 * is open or when the top component is not a dialog host. The ResultLog callbacks append to the
 * log through a captured this, so the log must outlive every dialog that holds one of them.
 */
#include "tests/ui/dialogs/DialogTestSupport.h"

namespace DialogTest
{
    ZelDialog::EmbeddedDialogHost* topHost (TrimbelAudioProcessorEditor& editor)
    {
        return dynamic_cast<ZelDialog::EmbeddedDialogHost*> (editor.topDialog.getComponent());
    }

    std::function<void (int)> ResultLog::confirmCallback()
    {
        return [this] (int result)
        { results.push_back (result); };
    }

    std::function<void (int, const juce::String&)> ResultLog::nameCallback()
    {
        return [this] (int result, const juce::String& text)
        {
            results.push_back (result);
            texts.push_back (text);
        };
    }

    void clickButton (juce::Button& button)
    {
        EditorTest::click (button);
    }
} // namespace DialogTest
