#include "editor/PresetDisplayName.h"
#include "editor/PresetLoadFailureText.h"
#include "editor/PresetSaveFailureText.h"
#include "editor/TrimbelAudioProcessorEditor.h"
#include "editor/UserAction.h"
#include "ui/dialogs/DialogOpeners.h"

#include <algorithm>

namespace
{
    using SafeEditor = juce::Component::SafePointer<juce::Component>;

    TrimbelAudioProcessorEditor* editorOf (const SafeEditor& safe)
    {
        return dynamic_cast<TrimbelAudioProcessorEditor*> (safe.getComponent());
    }

    /** The editor a dialog answered for, when it still exists and the answer was "confirm"; a
        cancelled dialog only repaints the window it covered. */
    TrimbelAudioProcessorEditor* editorIfConfirmed (const SafeEditor& safe, int result)
    {
        auto* editor = editorOf (safe);

        if (editor != nullptr && result != 1)
        {
            editor->repaint();
            return nullptr;
        }

        return editor;
    }

    bool isFactoryKey (const juce::String& key)
    {
        return key.startsWithIgnoreCase ("Factory/");
    }

    /** The name the save dialog proposes: the active user preset's name, else "My Preset". */
    juce::String proposedPresetName (const juce::String& activeKey)
    {
        const auto current = activeKey.trim();

        if (current.isEmpty() || isFactoryKey (current))
            return "My Preset";

        juce::String folder, name;
        const auto candidate = (splitPresetKey (current, folder, name) ? name : current).trim();
        return candidate.isNotEmpty() ? candidate : juce::String ("My Preset");
    }

    void showMessage (juce::Component* editor, const juce::String& title, const juce::String& message)
    {
        showConfirm (editor, title, message, "OK", {}, [] (int) {});
    }

    /** Why the preset under key cannot be deleted, or an empty text when it can: only a file that
        still exists inside "User" is ever deleted, never one of the factory presets. */
    juce::String deletionRefusal (const PresetManager& manager, const juce::String& key)
    {
        const auto file = manager.resolvePresetFile (key);

        if (file == juce::File() || !file.existsAsFile())
            return presetNotFoundMessage (key);

        if (file.isAChildOf (manager.getFactoryFolder()) || !file.isAChildOf (manager.getUserFolder()))
            return "Only presets in the User folder can be deleted.";

        return {};
    }
} // namespace

void TrimbelAudioProcessorEditor::dismissDialog (juce::Component* host)
{
    if (host == nullptr || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        juce::MessageManager::callAsync (
            [safeEditor = juce::Component::SafePointer<TrimbelAudioProcessorEditor> (this),
                safeHost = juce::Component::SafePointer<juce::Component> (host)]
            {
                if (safeEditor != nullptr && safeHost != nullptr)
                    safeEditor->dismissDialog (safeHost.getComponent());
            });
        return;
    }

    const auto entry = std::find_if (openDialogs.begin(), openDialogs.end(),
        [host] (const std::unique_ptr<juce::Component>& open)
        { return open.get() == host; });

    if (entry == openDialogs.end())
        return;

    host->setLookAndFeel (nullptr);
    removeChildComponent (host);
    openDialogs.erase (entry);
    refreshDialogStack();
}

void TrimbelAudioProcessorEditor::refreshDialogStack()
{
    openDialogCount = (int) openDialogs.size();
    topDialog = openDialogs.empty() ? nullptr : openDialogs.back().get();

    raiseTopDialog();
}

void TrimbelAudioProcessorEditor::requestSavePreset()
{
    if (!presetListBuilt)
        refreshPresetList();

    showPresetNameDialog (this, "Save Preset", "Enter a name for the new preset",
        proposedPresetName (cachedSlotPresetNames[followPlayingSlot()]),
        [safe = SafeEditor (this)] (int result, const juce::String& text)
        { handlePresetNameResult (safe, result, text); });
}

void TrimbelAudioProcessorEditor::handlePresetNameResult (juce::Component::SafePointer<juce::Component> editor,
    int result, const juce::String& text)
{
    auto* self = editorIfConfirmed (editor, result);

    if (self == nullptr)
        return;

    juce::String error;
    const auto name = PresetManager::sanitisePresetName (text, error);

    if (name.isEmpty())
    {
        showMessage (self, "Invalid Name", invalidPresetNameMessage());
        self->repaint();
        return;
    }

    // The list is read again, so that a preset another window has saved under this name shows
    // in the popup when the question names it.
    self->refreshPresetList();
    auto* manager = self->presetManager;

    if (manager != nullptr && manager->userPresetFile (name).existsAsFile())
    {
        const auto listedName = manager->userPresetKey (name).fromFirstOccurrenceOf ("/", false, false);

        showConfirm (self, "Overwrite Preset", "\"" + listedName + "\" already exists. Overwrite it?", "Overwrite", "Cancel",
            [editor, name] (int answer)
            {
                if (auto* owner = editorOf (editor))
                {
                    if (answer == 1)
                        owner->savePresetNamed (name);

                    owner->repaint();
                }
            });
        return;
    }

    self->savePresetNamed (name);
    self->repaint();
}

void TrimbelAudioProcessorEditor::savePresetNamed (const juce::String& name)
{
    if (presetManager == nullptr)
        return;

    // The file and the slot named after it are one action for the host.
    const UserAction action (processor);
    const auto saved = presetManager->saveUserPreset (name);

    if (saved.code == PresetSaveResult::ok)
    {
        refreshPresetList();
        loadPresetByName (presetManager->userPresetKey (name));
        return;
    }

    const auto text = presetSaveFailureText (saved.code);
    showMessage (this, text.title, text.message);
}

void TrimbelAudioProcessorEditor::showPresetLoadFailure (const juce::String& key, bool fileMissing)
{
    const auto text = presetLoadFailureText (key, fileMissing);
    showMessage (this, text.title, text.message);
}

void TrimbelAudioProcessorEditor::requestDeletePreset()
{
    if (!presetListBuilt)
        refreshPresetList();

    const auto key = cachedSlotPresetNames[followPlayingSlot()];

    if (key.isEmpty())
    {
        showMessage (this, "Delete Preset", "No preset selected. Select a preset to delete.");
        return;
    }

    if (isFactoryKey (key))
    {
        showMessage (this, "Delete Preset", "Factory presets cannot be deleted.");
        return;
    }

    // A preset gone from the folder since the list was made, or one outside "User", is not
    // offered for deletion: the question would promise what the answer cannot do.
    if (!checkPresetDeletable (key))
        return;

    // The deletion acts on the key named in the question, even if the slot changes meanwhile.
    showConfirm (this, "Delete Preset", "Are you sure you want to permanently delete\n\"" + key + "\"?", "Delete",
        "Cancel", [safe = SafeEditor (this), key] (int result)
        { handleDeleteConfirmation (safe, result, key); });
}

bool TrimbelAudioProcessorEditor::checkPresetDeletable (const juce::String& key)
{
    if (presetManager == nullptr)
        return true;

    const auto refusal = deletionRefusal (*presetManager, key);

    if (refusal.isEmpty())
        return true;

    refreshPresetList();
    showMessage (this, "Delete Preset", refusal);
    return false;
}

void TrimbelAudioProcessorEditor::handleDeleteConfirmation (juce::Component::SafePointer<juce::Component> editor,
    int result, const juce::String& confirmedKey)
{
    auto* self = editorIfConfirmed (editor, result);

    if (self == nullptr)
        return;

    const UserAction action (self->processor);

    // The folder may have changed while the question was open. Whatever cannot be deleted
    // changes nothing: no other preset is loaded in its place.
    if (auto* manager = self->presetManager; manager != nullptr)
    {
        if (!self->checkPresetDeletable (confirmedKey))
            return;

        if (!manager->resolvePresetFile (confirmedKey).deleteFile())
        {
            showMessage (self, "Delete Preset", "\"" + confirmedKey + "\" could not be deleted.");
            return;
        }
    }

    self->refreshPresetList();

    // Only a playing slot that still holds the deleted preset takes the default: a slot switched
    // to while the question was open keeps its preset and its edits, and so does a twin in
    // another letter case that still finds a file of its own.
    const auto playing = self->cachedSlotPresetNames[self->followPlayingSlot()].trim();
    const auto deleted = confirmedKey.trim();

    if (playing == deleted || (playing.equalsIgnoreCase (deleted) && !self->presetFileExists (playing)))
        self->loadPresetByName ({});

    self->repaint();
}
