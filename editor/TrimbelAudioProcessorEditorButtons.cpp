/*
 * Dispatches the editor's button clicks and command messages, fades the info and advanced panels
 * in and out, closes the info panel on outside clicks and takes down the A/B state menu.
 * buttonClicked first flashes the pressed bar button, then routes to the slot, preset, link,
 * shortcut or limiter action, and the next/previous shortcuts go through buttonClicked so they
 * flash like a click. While the info panel is open, a desktop-wide listener sends every mouse-down
 * to handleOutsideClick, which closes the panel on a later message. closeStateMenu and
 * componentBeingDeleted keep stateMenuBox and presetMenuBox from pointing at boxes that are gone.
 */
#include "editor/ButtonColours.h"
#include "editor/LimiterMode.h"
#include "editor/TrimbelAudioProcessorEditor.h"
#include "editor/UserAction.h"
#include "engine/platform/MessageThread.h"

namespace
{
    constexpr int panelFadeMs = 200;
    // The state menu's fade length, also used as the delay before the faded box is dismissed, so
    // the dismissal waits for the fade to end.
    constexpr int stateMenuFadeMs = 150;
    const juce::URL manualUrl { "https://zelmor.example/trimbel/manual" };
    const juce::URL websiteUrl { "https://zelmor.example" };
} // namespace

// True without a message manager, since nothing could run the call. False on the message thread,
// so the caller proceeds. Elsewhere the call is queued behind a SafePointer, so it is dropped if
// the editor is deleted first. While shutting down nothing is queued, but the result is still
// true.
bool TrimbelAudioProcessorEditor::repostToMessageThread (void (TrimbelAudioProcessorEditor::*operation)())
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return true;

    if (isMessageThread())
        return false;

    if (!isShuttingDown)
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<TrimbelAudioProcessorEditor> (this), operation]
            {
                if (safe != nullptr)
                    (safe.getComponent()->*operation)(); });

    return true;
}

void TrimbelAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // The preset display is left out of the flash because its click opens or closes the popup.
    if (auto* bar = dynamic_cast<BarButton*> (button); bar != nullptr && bar != &presetDisplayButton)
    {
        // The switches' attachments announce a host, preset or slot change with a click
        // message; only the user's own press of such a switch is acknowledged with a flash.
        const bool followsParameter = bar == &phaseButton || bar == &filterPlacementButton || bar == &channelModeButton;

        if (!followsParameter || bar->isDeliveringUserClick())
            flashButton (*bar, 0.4f);
    }

    if (button == &slotAButton)
        selectSlot (0);
    else if (button == &slotBButton)
        selectSlot (1);
    else if (button == &previousPresetButton)
        stepPreset (-1);
    else if (button == &nextPresetButton)
        stepPreset (+1);
    else if (button == &presetDisplayButton)
        togglePresetMenu();
    else if (button == &manualButton)
        manualUrl.launchInDefaultBrowser();
    else if (button == &websiteButton)
        websiteUrl.launchInDefaultBrowser();
    else if (button == &shortcutsButton)
    {
        const UserAction action (processor);
        processor.uiShortcutsEnabled.store (!processor.uiShortcutsEnabled.load());
        // The button shows the flag just stored, not the click's own toggle state.
        updateShortcutsButton();
    }
    else if (button == &limiterModeButton)
    {
        cycleLimiterMode (processor.apvts, ParameterIds::limiterButton);
        updateLimiterModeButton();
    }
    else if (button == &channelModeButton)
    {
        // The label is refreshed on a later message rather than now, so it reads the parameter
        // after the click's other listeners have run.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<TrimbelAudioProcessorEditor> (this)]
            {
                if (safe != nullptr)
                    safe->updateChannelModeLabel(); });
    }
}

void TrimbelAudioProcessorEditor::toggleInfoPanel()
{
    if (infoPanel.isVisible())
    {
        // Stops a running fade-in so it cannot raise the opacity again while the panel closes.
        infoPanel.stopFadeIn();

        // A hidden panel has nothing to fade, so the proxy fade runs only while it is on screen;
        // the panel itself is hidden at once.
        if (infoPanel.isShowing())
            panelAnimator.animateComponent (&infoPanel, infoPanel.getBounds(), 0.0f, panelFadeMs, true, 1.0, 1.0);

        infoPanel.setVisible (false);
        setGlobalMouseCloserActive (false);
    }
    else
    {
        openPanel (infoPanel);
        setGlobalMouseCloserActive (true);
    }

    // Both branches end by restoring the stacking order so the panel sits at its place among the
    // children.
    restoreZOrder();
}

void TrimbelAudioProcessorEditor::setAdvancedPanelVisible (bool show)
{
    advancedToggleButton.setButtonText (show ? "-" : "+");

    if (show)
    {
        // Polls first so the panel's switch labels are current when it appears.
        pollParameterChanges();
        openPanel (advancedPanel);
    }
    else
    {
        advancedPanel.stopFadeIn();

        if (advancedPanel.isShowing())
            panelAnimator.animateComponent (&advancedPanel, advancedPanel.getBounds(), 0.0f, panelFadeMs, true, 1.0, 1.0);

        advancedPanel.setVisible (false);
    }

    restoreZOrder();
}

void TrimbelAudioProcessorEditor::openPanel (InfoPanel& panel)
{
    // A fade-out that is still running would hide the panel again when it ends.
    panelAnimator.cancelAnimation (&panel, false);
    panel.fadeIn (panelFadeMs);
}

bool TrimbelAudioProcessorEditor::isClickOutsideInfoPanel (juce::Point<int> screenPosition) const
{
    // Any open dialog blocks the close, so clicks inside a dialog leave the panel alone. Clicks on
    // the toggle hitbox are excluded because the hitbox toggles the panel itself.
    return infoPanel.isVisible() && openDialogCount <= 0
           && !infoPanel.getScreenBounds().contains (screenPosition)
           && !panelToggleHitbox.getScreenBounds().contains (screenPosition);
}

void TrimbelAudioProcessorEditor::setGlobalMouseCloserActive (bool active)
{
    auto& desktop = juce::Desktop::getInstance();

    // The flag keeps the listener from being added twice or removed when it was never added.
    if (active && !globalMouseCloserActive)
    {
        desktop.addGlobalMouseListener (&globalMouseCloser);
        globalMouseCloserActive = true;
    }
    else if (!active && globalMouseCloserActive)
    {
        desktop.removeGlobalMouseListener (&globalMouseCloser);
        globalMouseCloserActive = false;
    }
}

void TrimbelAudioProcessorEditor::handleOutsideClick (const juce::MouseEvent& e, bool fromEditor)
{
    const auto now = juce::Time::getMillisecondCounter();
    const auto position = e.getScreenPosition();

    // One click can arrive both from the editor's mouseDown and from the global listener; the same
    // millisecond and position are taken as that duplicate.
    if (now == lastOutsideClickMs && position == lastOutsideClickPos)
        return;

    if (isClickOutsideInfoPanel (position))
    {
        lastOutsideClickMs = now;
        lastOutsideClickPos = position;

        // The panel is closed on a later message and only if it is still visible then, so two
        // queued closes cannot reopen it.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<TrimbelAudioProcessorEditor> (this)]
            {
                if (safe != nullptr && safe->infoPanel.isVisible())
                    safe->toggleInfoPanel(); });
        return;
    }

    // Only a click on the editor's own background goes on. It takes the keyboard focus unless the
    // focus is already on the editor or one of its children.
    if (!fromEditor || e.eventComponent != this)
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused != this && (focused == nullptr || !isParentOf (focused)))
        grabKeyboardFocus();
}

void TrimbelAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    handleOutsideClick (e, true);
}

void TrimbelAudioProcessorEditor::ZelmorGlobalMouseCloser::mouseDown (const juce::MouseEvent& e)
{
    if (auto* owner = editor.getComponent())
        owner->handleOutsideClick (e, false);
}

void TrimbelAudioProcessorEditor::handleCommandMessage (int commandId)
{
    switch (commandId)
    {
        case toggleAdvancedPanelCommandId:
            // The toggle state is flipped without notification, and the panel is then set to match
            // it, so button and panel stay in step.
            advancedToggleButton.setToggleState (!advancedToggleButton.getToggleState(), juce::dontSendNotification);
            setAdvancedPanelVisible (advancedToggleButton.getToggleState());
            break;
        case switchSlotCommandId:
            toggleActiveSlot();
            break;
        case toggleBypassCommandId:
            // One gesture wraps the flip so the host records a single change: a value below 0.5
            // goes to 1, anything else to 0, so 0.3 becomes 1.0 and 0.5 becomes 0.
            if (bypassParameter != nullptr)
            {
                bypassParameter->beginChangeGesture();
                bypassParameter->setValueNotifyingHost (bypassParameter->getValue() < 0.5f ? 1.0f : 0.0f);
                bypassParameter->endChangeGesture();
            }
            break;
        case copySlotCommandId:
            copyActiveSlotToOther();
            break;
        case togglePresetMenuCommandId:
            togglePresetMenu();
            break;
        case nextPresetCommandId:
            // Routed through buttonClicked so the shortcut flashes the button like a click.
            buttonClicked (&nextPresetButton);
            break;
        case previousPresetCommandId:
            buttonClicked (&previousPresetButton);
            break;
        default:
            break;
    }
}

void TrimbelAudioProcessorEditor::updateShortcutsButton()
{
    const bool enabled = processor.uiShortcutsEnabled.load();
    shortcutsButton.setToggleState (enabled, juce::dontSendNotification);
    shortcutsButtonColours (enabled).applyTo (shortcutsButton);
}

void TrimbelAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (isShuttingDown)
        return;

    // With the popup gone, pending re-pinnings of it are cancelled.
    if (presetMenuBox.getComponent() == &component)
    {
        presetMenuBox = nullptr;
        presetMenuRelocations.cancelAll();
    }

    if (stateMenuBox.getComponent() == &component)
        stateMenuBox = nullptr;

    // Re-checked after either box goes so the preset buttons' hover lock matches what is still
    // open.
    updatePresetMenuHoverLock();
}

void TrimbelAudioProcessorEditor::closeStateMenu()
{
    if (repostToMessageThread (&TrimbelAudioProcessorEditor::closeStateMenu))
        return;

    if (auto* box = dynamic_cast<juce::CallOutBox*> (stateMenuBox.getComponent()))
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        // The listener is removed first so this box's deletion no longer reaches
        // componentBeingDeleted, and it stops taking clicks while it fades.
        animator.cancelAnimation (box, false);
        box->removeComponentListener (this);
        box->setInterceptsMouseClicks (false, false);

        // During shutdown the box is dismissed at once, with no delayed call left behind.
        if (isShuttingDown)
        {
            box->setLookAndFeel (nullptr);
            box->dismiss();
        }
        else
        {
            // The fade draws a proxy image at the primary display's scale; without a display
            // (a headless session) the box just goes.
            if (box->isShowing() && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
                animator.animateComponent (box, box->getBounds(), 0.0f, stateMenuFadeMs, true, 1.0, 1.0);

            box->setVisible (false);
            // The delayed dismissal is owned by the editor, so it cannot fire after the window is
            // gone, and the SafePointer skips a box that went away on its own.
            stateMenuDismissals.callAfterDelay (stateMenuFadeMs, [safeBox = juce::Component::SafePointer<juce::CallOutBox> (box)]
                {
                    if (safeBox != nullptr)
                    {
                        safeBox->setLookAndFeel (nullptr);
                        safeBox->dismiss();
                    } });
        }
    }

    // Cleared even when no box was found, so the next showStateMenu starts from nothing.
    stateMenuBox = nullptr;
}
