#include "editor/TrimbelAudioProcessorEditor.h"

// The save and delete flows behind the preset popup's last two rows live with the embedded
// dialogs; until those are part of the window the rows do nothing but close the popup.

void TrimbelAudioProcessorEditor::requestSavePreset()
{
}

void TrimbelAudioProcessorEditor::requestDeletePreset()
{
}
