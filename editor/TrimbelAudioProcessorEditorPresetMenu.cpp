/*
 * Runs the preset popup, a callout box placed just below the preset display whose rows come from
 * currentPresetRows and whose load, save, delete and close actions call back into the editor
 * through safe pointers. Opening it locks the hover state of the previous, display and next
 * buttons; every close path goes through closePresetMenu, which dismisses the box, cancels pending
 * relocations and releases that lock. Closing through the toggle starts a short reopen block.
 * Visibility changes of any callout box later re-check the hover lock.
 */
#include "editor/TrimbelAudioProcessorEditor.h"
#include "ui/dialogs/ModalCallOutBox.h"
#include "ui/dialogs/PresetCalloutContent.h"

namespace
{
    // Length in milliseconds of the window after a toggle-close during which the toggle will not
    // reopen the popup.
    constexpr juce::uint32 reopenBlockMs = 220;
    constexpr int popupWidth = 406;
    constexpr int popupRowHeight = 28;
    constexpr int popupMaxRowsHeight = 392;
    constexpr int popupInsets = 8;
    constexpr int popupLeftOfPreviousButton = 80;
    constexpr int popupGapBelowDisplay = 6;
    constexpr int popupFadeInMs = 150;
} // namespace

bool TrimbelAudioProcessorEditor::isPresetMenuReopenBlocked() const
{
    // True until reopenBlockMs after the last blockPresetMenuReopen call, using the same
    // millisecond counter for both ends.
    return juce::Time::getMillisecondCounter() < presetMenuReopenBlockedUntilMs;
}

void TrimbelAudioProcessorEditor::blockPresetMenuReopen()
{
    presetMenuReopenBlockedUntilMs = juce::Time::getMillisecondCounter() + reopenBlockMs;
}

void TrimbelAudioProcessorEditor::togglePresetMenu()
{
    if (isShuttingDown)
        return;

    // A non-null presetMenuBox means the popup is open, so this call closes it and starts the
    // block; a toggle inside that block opens nothing.
    if (presetMenuBox != nullptr)
    {
        closePresetMenu();
        blockPresetMenuReopen();
    }
    else if (!isPresetMenuReopenBlocked())
    {
        showPresetMenu();
    }
}

void TrimbelAudioProcessorEditor::showPresetMenu()
{
    if (isShuttingDown)
        return;

    // The state menu is closed first, so at most one of the two callouts is showing.
    closeStateMenu();

    if (!presetListBuilt)
        refreshPresetList();

    const int slot = followPlayingSlot();
    auto rows = currentPresetRows();
    // Delete is offered unless the playing slot's key has the "Factory/" prefix; an empty key
    // still enables it, and requestDeletePreset reports that case itself.
    const bool deleteEnabled = !cachedSlotPresetNames[slot].startsWithIgnoreCase ("Factory/");
    const int visible = PresetList::countVisiblePresetRows (rows, folderExpanded);

    const juce::Component::SafePointer<TrimbelAudioProcessorEditor> safeThis (this);
    auto content = std::make_unique<ZelDialog::PresetCalloutContent> (
        std::move (rows),
        [safeThis] (const juce::String& key)
        {
            if (safeThis != nullptr)
                safeThis->loadPresetByName (key);
        },
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->requestSavePreset();
        },
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->requestDeletePreset();
        },
        deleteEnabled,
        &folderExpanded,
        [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->closePresetMenu();
        });

    for (auto* button : { &previousPresetButton, &presetDisplayButton, &nextPresetButton })
        button->getProperties().set ("menuHoverLock", true);

    for (auto* button : { &previousPresetButton, &presetDisplayButton, &nextPresetButton })
        button->startHoverAnimation (1.0f);

    const int x = previousPresetButton.getX() - popupLeftOfPreviousButton;
    const int bottom = presetDisplayButton.getBottom();
    // The rows' height is capped and the insets are added: 10 visible rows give min(280, 392) + 8
    // = 288, 20 rows give 392 + 8 = 400.
    const int height = juce::jmin (popupRowHeight * visible, popupMaxRowsHeight) + popupInsets;
    content->setSize (popupWidth, height);

    auto* popup = content.get();
    // The anchor is a 1 pixel tall strip at the display's bottom edge, as wide as the popup.
    auto& box = launchModalCallOutBox (std::move (content), { x, bottom, popupWidth, 1 }, *this);

    // The editor's callout look and feel is set only when the box does not already use it.
    if (&box.getLookAndFeel() != calloutLookAndFeel.get())
        box.setLookAndFeel (calloutLookAndFeel.get());

    box.setArrowSize (0.0f);
    box.addComponentListener (this);
    box.setSize (popupWidth, popup->getHeight());

    const juce::Point<int> editorTopLeft { x, bottom + popupGapBelowDisplay };
    // editorTopLeft is in the editor's coordinates, so it is converted into those of the box's
    // parent, which need not be the editor.
    const auto topLeft = box.getParentComponent() != nullptr ? box.getParentComponent()->getLocalPoint (this, editorTopLeft) : editorTopLeft;
    box.setTopLeftPosition (topLeft);
    popup->setFixedTopLeft (topLeft);

    // The box places itself once more after its first layout; pin it again after that.
    for (const int delayMs : { 1, 16 })
        presetMenuRelocations.callAfterDelay (delayMs, [safeThis, safeBox = juce::Component::SafePointer<juce::CallOutBox> (&box),
                                                           safePopup = juce::Component::SafePointer<ZelDialog::PresetCalloutContent> (popup), editorTopLeft]
            {
                // Each delayed relocation runs only if both the editor and the box still exist;
                // the content pointer may be null, and relocatePresetMenu then moves only the box.
                if (safeThis != nullptr && safeBox != nullptr)
                    safeThis->relocatePresetMenu (*safeBox, safePopup.getComponent(), editorTopLeft); });

    // The box starts fully transparent and fades in over 150 ms.
    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, popupFadeInMs);

    // The box is stored before restoreZOrder, which raises showing callouts, taking focus only
    // when no dialog is open.
    presetMenuBox = &box;
    restoreZOrder();
}

void TrimbelAudioProcessorEditor::relocatePresetMenu (juce::CallOutBox& box, ZelDialog::PresetCalloutContent* content,
    juce::Point<int> editorTopLeft)
{
    const auto topLeft = box.getParentComponent() != nullptr ? box.getParentComponent()->getLocalPoint (this, editorTopLeft) : editorTopLeft;
    box.setTopLeftPosition (topLeft);

    if (content != nullptr)
        content->setFixedTopLeft (topLeft);
}

void TrimbelAudioProcessorEditor::closePresetMenu()
{
    // When repostToMessageThread returns true, the close was handed on to another call and this
    // one stops.
    if (repostToMessageThread (&TrimbelAudioProcessorEditor::closePresetMenu))
        return;

    if (auto* box = dynamic_cast<juce::CallOutBox*> (presetMenuBox.getComponent()))
    {
        // The fade is stopped and the listener removed before dismissing, so hiding this box no
        // longer reaches componentVisibilityChanged.
        juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
        box->removeComponentListener (this);

        // Clearing the look and feel before dismissal leaves the box with no pointer to the
        // editor's calloutLookAndFeel.
        box->setLookAndFeel (nullptr);
        box->dismiss();
    }

    // Pending relocations are dropped so none acts on a box that is gone.
    presetMenuRelocations.cancelAll();
    presetMenuBox = nullptr;

    releasePresetButtonsHoverLock();
}

void TrimbelAudioProcessorEditor::releasePresetButtonsHoverLock()
{
    for (auto* button : { &previousPresetButton, &presetDisplayButton, &nextPresetButton })
        button->getProperties().set ("menuHoverLock", false);

    // During shutdown the hover state is reset at once; otherwise only buttons not under the mouse
    // animate back out.
    if (isShuttingDown)
    {
        for (auto* button : { &previousPresetButton, &presetDisplayButton, &nextPresetButton })
            button->resetHover();
    }
    else
    {
        releaseHoverIfMouseAway();
    }
}

void TrimbelAudioProcessorEditor::releaseHoverIfMouseAway()
{
    const auto mouse = juce::Desktop::getMousePosition();

    for (auto* button : { &previousPresetButton, &presetDisplayButton, &nextPresetButton })
        if (!button->getScreenBounds().contains (mouse))
            button->startHoverAnimation (0.0f);
}

void TrimbelAudioProcessorEditor::updatePresetMenuHoverLock()
{
    // While the popup is still showing the lock is kept.
    if (auto* box = presetMenuBox.getComponent(); box != nullptr && box->isShowing())
        return;

    releasePresetButtonsHoverLock();
}

void TrimbelAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    // Only callout boxes matter here, from either menu.
    if (isShuttingDown || dynamic_cast<juce::CallOutBox*> (&component) == nullptr)
        return;

    // The check runs from a timer after this callback has returned, and only while the editor
    // exists and is not shutting down.
    presetHoverLockUpdates.callAfterDelay (1, [safeThis = juce::Component::SafePointer<TrimbelAudioProcessorEditor> (this)]
        {
            if (safeThis != nullptr && !safeThis->isShuttingDown)
                safeThis->updatePresetMenuHoverLock(); });
}
