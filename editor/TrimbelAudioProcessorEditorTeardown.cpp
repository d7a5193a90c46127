#include "editor/InfoKeyListener.h"
#include "editor/TrimbelAudioProcessorEditor.h"

void TrimbelAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (isShuttingDown)
        return;

    if (source != static_cast<juce::ChangeBroadcaster*> (&processor) || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    slotStateChanged.store (true);
    triggerAsyncUpdate();
}

void TrimbelAudioProcessorEditor::handleAsyncUpdate()
{
    if (isShuttingDown || !isShowing())
        return;

    if (!slotStateChanged.exchange (false))
        return;

    juce::String names[2];
    processor.getSlotPresetNames (names[0], names[1]);

    for (int slot = 0; slot < 2; ++slot)
    {
        if (names[slot].isNotEmpty())
            cachedSlotPresetNames[slot] = names[slot];

        // A host's state load brings both slots' baselines and dirty flags with it.
        mirrorSlotBaseline (slot);
    }

    // It may also have switched the slot that plays (a host loads states on any thread).
    followPlayingSlot();

    refreshPresetDisplay();
    repaint();
}

TrimbelAudioProcessorEditor::~TrimbelAudioProcessorEditor()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    const bool onMessageThread = messageManager != nullptr && messageManager->isThisTheMessageThread();

    isShuttingDown = true;

    if (onMessageThread && globalMouseCloserActive)
        juce::Desktop::getInstance().removeGlobalMouseListener (&globalMouseCloser);

    globalMouseCloserActive = false;

    inputMeter.clearSources();
    outputMeter.clearSources();

    if (onMessageThread)
    {
        stopTimer();
        cancelPendingUpdate();
        panelAnimator.cancelAllAnimations (true);
        clearChildCallbacks();
        releaseAttachments();
        closePresetMenu();
        closeStateMenu();
        // A state menu still fading out from an earlier close goes now as well; the other delayed
        // calls serve this window only.
        stateMenuDismissals.runPendingNow();
        presetHoverLockUpdates.cancelAll();
        stopTimerAndDetachWidgets();

        for (auto& host : openDialogs)
        {
            if (host == nullptr)
                continue;

            host->setLookAndFeel (nullptr);

            removeChildComponent (host.get());
        }

        openDialogs.clear();
        topDialog = nullptr;
        openDialogCount = 0;
    }
    else
    {
        presetMenuBox = nullptr;
        stateMenuBox = nullptr;
        openDialogs.clear();
        topDialog = nullptr;
        openDialogCount = 0;
        // Without the message thread the framework's widgets cannot be touched; still close
        // any gesture the controls hold before the attachments go.
        releaseAttachments();
    }

    processor.removeChangeListener (this);

    if (infoKeyListener != nullptr)
    {
        if (onMessageThread)
            removeKeyListener (infoKeyListener.get());

        infoKeyListener.reset();
    }

    if (onMessageThread)
    {
        panelToggleHitbox.setLookAndFeel (nullptr);
        hitboxLookAndFeel.reset();
        setLookAndFeel (nullptr);
    }
}

void TrimbelAudioProcessorEditor::clearChildCallbacks()
{
    advancedToggleButton.onClick = nullptr;
    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;
    panelToggleHitbox.onClick = nullptr;

    for (auto* knob : { &hpfKnob, &mixKnob, &lpfKnob })
    {
        knob->onValueChange = nullptr;
        knob->onDragStart = nullptr;
        knob->onDragEnd = nullptr;
    }

    // Closes a drag or wheel gesture through the parameter's endGesture before the callbacks
    // go; emptying the fields alone would leave the host with an open gesture.
    delayControl.clearCallbacks();
    delayControl.dragging = false;
    delayControl.hoverAnimating = false;
    delayControl.wheelGestureActive = false;

    for (auto* button : { &presetDisplayButton, &previousPresetButton, &nextPresetButton, &slotAButton, &slotBButton,
             &advancedToggleButton, &channelModeButton, &limiterModeButton, &phaseButton, &filterPlacementButton,
             &manualButton, &websiteButton, &shortcutsButton })
        button->removeListener (this);
}

void TrimbelAudioProcessorEditor::releaseAttachments()
{
    // A slider still being dragged would leave its parameter's gesture open once the
    // attachment is gone: end the drags while the attachments can still report them.
    for (auto* slider : std::initializer_list<GestureSafeSlider*> { &sensitivityKnob, &pedalOutputKnob, &divuKnob,
             &inputSlider, &outputSlider, &hpfKnob, &mixKnob, &lpfKnob })
        slider->endDrag();

    sensitivityAttachment.reset();
    pedalOutputAttachment.reset();
    divuAttachment.reset();
    inputGainAttachment.reset();
    outputGainAttachment.reset();
    hpfAttachment.reset();
    lpfAttachment.reset();
    mixAttachment.reset();
    bypassAttachment.reset();
    phaseAttachment.reset();
    filterPlacementAttachment.reset();
    channelModeAttachment.reset();
}

void TrimbelAudioProcessorEditor::stopTimerAndDetachWidgets()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || !messageManager->isThisTheMessageThread())
        return;

    stopTimer();
    inputMeter.clearSources();
    outputMeter.clearSources();

    for (auto* knob : { &sensitivityKnob, &pedalOutputKnob, &divuKnob, &hpfKnob, &mixKnob, &lpfKnob })
        knob->hideValueEditor();

    for (auto* knob : { &hpfKnob, &mixKnob, &lpfKnob })
    {
        knob->onValueChange = nullptr;
        knob->onDragStart = nullptr;
        knob->onDragEnd = nullptr;
        knob->setLookAndFeel (nullptr);
    }

    for (auto* overlay : { &hpfValueOverlay, &mixValueOverlay, &lpfValueOverlay })
    {
        overlay->state = SmallKnobTextOverlay::idle;
        overlay->valueAlpha = 0.0f;
        overlay->repaint();
    }
}
