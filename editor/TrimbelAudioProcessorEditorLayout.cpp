#include "editor/TrimbelAudioProcessorEditor.h"
#include "ui/dialogs/EmbeddedDialogHost.h"

namespace
{
    constexpr int topBarY = 15;
    constexpr int topBarButtonSize = 34;
    constexpr int topBarHeight = 64;

    constexpr int meterWidth = 8;
    constexpr int meterHeight = 176;
    constexpr int meterTop = 176;
    constexpr int gainSliderWidth = 60;
    // The thumb radius for thumb size 16 lies above the meter; the larger of the thumb radius
    // and the thumb size plus the 60 pixel text band lies below it.
    constexpr int sliderAboveMeter = 14;
    constexpr int sliderBelowMeter = 16 + 60;
} // namespace

void TrimbelAudioProcessorEditor::resized()
{
    previousPresetButton.setBounds (134, topBarY, topBarButtonSize, topBarButtonSize);
    presetDisplayButton.setBounds (168, topBarY, 176, topBarButtonSize);
    nextPresetButton.setBounds (presetDisplayButton.getRight(), topBarY, topBarButtonSize, topBarButtonSize);
    slotAButton.setBounds (nextPresetButton.getRight() + 8, topBarY, topBarButtonSize, topBarButtonSize);
    slotBButton.setBounds (slotAButton.getRight(), topBarY, topBarButtonSize, topBarButtonSize);
    advancedToggleButton.setBounds (slotBButton.getRight() + 8, topBarY, topBarButtonSize, topBarButtonSize);

    sensitivityKnob.setBounds (150, 112, 80, 80);
    pedalOutputKnob.setBounds (277, 112, 80, 80);
    divuKnob.setBounds (215, 192, 80, 80);
    bypassButton.setBounds (232, 360, 48, 48);
    pedalLed.setBounds (224, 288, 64, 64);

    inputMeter.setBounds (64, meterTop, meterWidth, meterHeight);
    outputMeter.setBounds (440, meterTop, meterWidth, meterHeight);

    for (auto [slider, meter] : { std::pair { &inputSlider, &inputMeter }, std::pair { &outputSlider, &outputMeter } })
    {
        slider->setBounds (meter->getX() - (gainSliderWidth - meterWidth) / 2, meterTop - sliderAboveMeter,
            gainSliderWidth, sliderAboveMeter + meterHeight + sliderBelowMeter);
        meter->toBehind (slider);
    }

    panelToggleHitbox.setBounds (16, 0, 128, 64);

    infoPanel.setBounds (8, 72, 240, 288);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);

    advancedPanel.setBounds (256, 72, 240, 344);
    channelModeButton.setBounds (56, 24, 128, 32);
    limiterModeButton.setBounds (56, 64, 128, 32);
    phaseButton.setBounds (56, 104, 60, 32);
    delayControl.setBounds (124, 104, 60, 32);
    filterPlacementButton.setBounds (56, 144, 128, 32);
    hpfKnob.setBounds (16, 200, 64, 64);
    mixKnob.setBounds (88, 200, 64, 64);
    lpfKnob.setBounds (160, 200, 64, 64);
    hpfValueOverlay.setBounds (16, 272, 64, 16);
    mixValueOverlay.setBounds (88, 272, 64, 16);
    lpfValueOverlay.setBounds (160, 272, 64, 16);
    versionLabel.setBounds (16, 304, 208, 16);

    bypassDimOverlay.setBounds (0, topBarHeight, getWidth(), juce::jmax (0, getHeight() - topBarHeight));

    restoreZOrder();
}

void TrimbelAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (!backgroundImage.isValid())
        return;

    g.drawImageTransformed (backgroundImage,
        juce::RectanglePlacement (juce::RectanglePlacement::fillDestination)
            .getTransformToFit (backgroundImage.getBounds().toFloat(), getLocalBounds().toFloat()));
}

void TrimbelAudioProcessorEditor::restoreZOrder()
{
    if (isShuttingDown)
        return;

    for (auto* child : std::initializer_list<juce::Component*> { &bypassDimOverlay, &infoPanel, &advancedPanel,
             &previousPresetButton, &nextPresetButton, &presetDisplayButton, &slotAButton, &slotBButton,
             &advancedToggleButton, &presetFlashOverlay, &buttonFlashOverlay })
        child->toFront (false);

    // Under an open dialog a popup must not take the focus from the dialog's field.
    const bool dialogOnTop = openDialogCount > 0 && topDialog != nullptr;

    for (auto* box : { presetMenuBox.getComponent(), stateMenuBox.getComponent() })
        if (auto* callOut = dynamic_cast<juce::CallOutBox*> (box); callOut != nullptr && callOut->isShowing())
            callOut->toFront (!dialogOnTop);

    raiseTopDialog();
}

void TrimbelAudioProcessorEditor::raiseTopDialog()
{
    if (openDialogCount <= 0 || topDialog == nullptr)
        return;

    topDialog->setBounds (0, 0, getWidth(), getHeight());

    if (auto* host = dynamic_cast<ZelDialog::EmbeddedDialogHost*> (topDialog.getComponent()))
    {
        host->bringToFrontKeepingFocus();
        return;
    }

    topDialog->toFront (false);

    if (!topDialog->hasKeyboardFocus (true))
        topDialog->grabKeyboardFocus();
}

void TrimbelAudioProcessorEditor::focusGained (FocusChangeType)
{
    keepFocusInTopDialog();
}

void TrimbelAudioProcessorEditor::focusOfChildComponentChanged (FocusChangeType)
{
    keepFocusInTopDialog();
}

void TrimbelAudioProcessorEditor::keepFocusInTopDialog()
{
    if (isShuttingDown || openDialogCount <= 0 || topDialog == nullptr || topDialog->getParentComponent() != this
        || !topDialog->isShowing())
        return;

    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    // Focus that left the window, or is already in the dialog, stays where it is.
    if (focused == nullptr || (focused != this && !isParentOf (focused)) || focused == topDialog.getComponent()
        || topDialog->isParentOf (focused))
        return;

    // When the window gets the focus back, the framework hands it to whatever held it when the
    // window lost it, often the editor itself: under a window manager that focuses the host's
    // window on every click, that happens on every click into a dialog. Behind an open dialog
    // keys are the dialog's, so the focus goes where the dialog had it.
    if (auto* host = dynamic_cast<ZelDialog::EmbeddedDialogHost*> (topDialog.getComponent()))
        host->restoreFocus();
    else
        topDialog->grabKeyboardFocus();
}
