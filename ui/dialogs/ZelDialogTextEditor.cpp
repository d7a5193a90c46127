/*
 * Gives dialog fields a Return hook; with no hook set, the standard editor handling stays.
 */
#include "ui/dialogs/ZelDialogTextEditor.h"

namespace ZelDialog
{
    void ZelDialogTextEditor::returnPressed()
    {
        if (onReturnPressed)
            onReturnPressed();
        else
            juce::TextEditor::returnPressed();
    }
} // namespace ZelDialog
