/*
 * Turns key presses that reach the editor into the editor's command messages. keyPressed applies
 * its gates in a fixed order: the editor still exists, no dialog is open, no text field has the
 * focus, and shortcuts are enabled. Only then does it ask commandForKey for a command ID, which it
 * passes to the editor's handleCommandMessage.
 */
#include "editor/InfoKeyListener.h"

#include "editor/TrimbelAudioProcessorEditor.h"

InfoKeyListener::InfoKeyListener (TrimbelAudioProcessorEditor* owner)
    : editor (owner)
{
}

int InfoKeyListener::commandForKey (const juce::KeyPress& key)
{
    using Editor = TrimbelAudioProcessorEditor;

    // Letters match in either case because the typed character is upper-cased first, and a letter
    // match wins before the arrow checks below run.
    switch (juce::CharacterFunctions::toUpperCase (key.getTextCharacter()))
    {
        case 'I':
            return Editor::toggleAdvancedPanelCommandId;
        case 'A':
            return Editor::switchSlotCommandId;
        case 'B':
            return Editor::toggleBypassCommandId;
        case 'C':
            return Editor::copySlotCommandId;
        case 'P':
            return Editor::togglePresetMenuCommandId;
        default:
            break;
    }

    // Arrows count only with Shift held, so plain arrow presses return 0 and stay with other
    // listeners.
    if (key.getModifiers().isShiftDown())
    {
        if (key.getKeyCode() == juce::KeyPress::rightKey)
            return Editor::nextPresetCommandId;

        if (key.getKeyCode() == juce::KeyPress::leftKey)
            return Editor::previousPresetCommandId;
    }

    // Returning 0 makes keyPressed report the key as unhandled, so it passes on.
    return 0;
}

bool InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    auto* owner = editor.getComponent();

    if (owner == nullptr)
        return false;

    // Behind an open dialog a key is the dialog's: what its focused field did not take goes
    // nowhere, so neither a shortcut nor the host acts on it.
    if (owner->openDialogCount > 0)
        return true;

    // A key meant for a text field, or for a component inside one, has to reach that field, so
    // typing "P" or "A" while editing never fires a command.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        if (dynamic_cast<juce::TextEditor*> (focused) != nullptr || focused->findParentComponentOfClass<juce::TextEditor>() != nullptr)
            return false;

    // With shortcuts disabled the key is left to other listeners and the host.
    if (!owner->processor.uiShortcutsEnabled.load())
        return false;

    const int command = commandForKey (key);

    if (command == 0)
        return false;

    owner->handleCommandMessage (command);
    return true;
}
