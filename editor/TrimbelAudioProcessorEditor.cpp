/*
 * Builds the plug-in's editor window. The constructor links each control to the processor's
 * parameter tree through attachments or listeners, caches the parameter pointers it polls, loads
 * its images, sizes the window and starts a timer. The order is fixed: look and feel and parameter
 * pointers come before the controls, the slots are read from the processor during the top-bar
 * setup, and the first poll and timer tick run last, once everything exists. Keyboard shortcuts
 * arrive through an InfoKeyListener that holds the editor weakly.
 */
#include "editor/TrimbelAudioProcessorEditor.h"

#include "editor/InfoKeyListener.h"
#include "ui/fonts/EmbeddedTypefaces.h"
#include "ui/fonts/FontMakers.h"
#include "ui/lookandfeel/ZelmorWhiteSmallKnobVectorLNF.h"

#include <BinaryData.h>

namespace
{
    // The timer period, about 60 ticks a second.
    constexpr int timerIntervalMs = 16;
    constexpr const char* versionText = "1.3.1";

    juce::Image loadImage (const void* data, int size)
    {
        // ImageCache hands back the cached image for the same data, so each embedded image is
        // decoded once.
        return juce::ImageCache::getFromMemory (data, size);
    }
} // namespace

TrimbelAudioProcessorEditor::TrimbelAudioProcessorEditor (TrimbelAudioProcessor& owner)
    : juce::AudioProcessorEditor (owner)
    , processor (owner)
    , presetManager (owner.presetManager.get())
    , presetDisplayButton ("Default", makeMontserratFont (17.0f))
    , previousPresetButton ("<", makeMontserratFont (18.0f))
    , nextPresetButton (">", makeMontserratFont (18.0f))
    , slotAButton ("A", makeMontserratFont (18.0f))
    , slotBButton ("B", makeMontserratFont (18.0f))
    , advancedToggleButton ("+", makeMontserratFont (23.0f))
    , channelModeButton ("STEREO", makeMontserratFont (15.0f))
    , limiterModeButton ("SAFE", makeMontserratFont (15.0f))
    , phaseButton ("PH 0", makeMontserratFont (15.0f))
    , filterPlacementButton ("FILTERS: POST", makeMontserratFont (15.0f))
    , calloutLookAndFeel (getSharedTransparentCalloutLookAndFeel())
    , manualButton ("MANUAL", makeMontserratFont (15.0f))
    , websiteButton ("WEBSITE", makeMontserratFont (15.0f))
    , shortcutsButton ("SHORTCUTS", makeMontserratFont (15.0f))
{
    // Shows each button's name as its text.
    for (auto* button : { &presetDisplayButton, &previousPresetButton, &nextPresetButton, &slotAButton, &slotBButton,
             &advancedToggleButton, &channelModeButton, &limiterModeButton, &phaseButton, &filterPlacementButton,
             &manualButton, &websiteButton, &shortcutsButton })
        button->setButtonText (button->getName());

    globalMouseCloser.editor = this;

    // The look and feel is set only when it is not already the current one.
    if (&getLookAndFeel() != &phatLookAndFeel)
        setLookAndFeel (&phatLookAndFeel);

    preloadTypefaces();
    cacheParameterPointers();
    processor.addChangeListener (this);

    // The editor takes keyboard focus, and a click gives it back, so the key listener below
    // receives key presses.
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);

    infoKeyListener = std::make_unique<InfoKeyListener> (this);
    // The editor keeps ownership through the unique_ptr and registers only the raw pointer.
    addKeyListener (infoKeyListener.get());

    backgroundImage = loadImage (BinaryData::PEDALS_BG_png, BinaryData::PEDALS_BG_pngSize);
    ledImage = loadImage (BinaryData::ELE_PEDALS_OD_LED_png, BinaryData::ELE_PEDALS_OD_LED_pngSize);
    toggleImage = loadImage (BinaryData::KON_PEDALS_CMP_TOGGLE_png, BinaryData::KON_PEDALS_CMP_TOGGLE_pngSize);

    setUpControls();

    // The main bus channel counts are read now, so the channel mode label starts from the current
    // layout; they are kept as the last seen counts.
    int inputs = 0, outputs = 0;
    readMainBusChannels (inputs, outputs);
    lastMainInputChannels = inputs;
    lastMainOutputChannels = outputs;
    updateChannelModeLabel();

    setSize (editorWidth, editorHeight);
    // Runs after every control exists; the inverted last values from cacheParameterPointers make
    // this first poll refresh every display that depends on them.
    pollParameterChanges();

    // The meter tick baseline is set just before the first tick, so the first interval is measured
    // from now.
    lastMeterTickMs = juce::Time::getMillisecondCounter();
    startTimer (timerIntervalMs);
    // One immediate tick, so the first frame does not wait a full timer period.
    timerCallback();
}

bool TrimbelAudioProcessorEditor::isSwitchOn (const juce::RangedAudioParameter* parameter)
{
    // Compares the normalised value: above 0.5 is on, and a missing parameter reads as off.
    return parameter != nullptr && parameter->getValue() > 0.5f;
}

void TrimbelAudioProcessorEditor::cacheParameterPointers()
{
    auto& tree = processor.apvts;

    bypassParameter = tree.getParameter (ParameterIds::bypassOn);
    filterPlacementParameter = tree.getParameter (ParameterIds::filterButton);
    phaseParameter = tree.getParameter (ParameterIds::wetPolarity);
    channelModeParameter = tree.getParameter (ParameterIds::channelMode);
    limiterParameter = tree.getParameter (ParameterIds::limiterButton);
    // Null when the limiter parameter is not a choice parameter.
    limiterChoiceParameter = dynamic_cast<juce::AudioParameterChoice*> (limiterParameter);

    // Filled index by index from the tracked IDs; an ID that is not in the tree leaves a null
    // entry.
    for (size_t i = 0; i < ParameterIds::tracked.size(); ++i)
        watchedParameters[i] = tree.getParameter (ParameterIds::tracked[i]);

    // The inverse of the current values, so that the first poll refreshes everything.
    lastBypassOn = !isSwitchOn (bypassParameter);
    lastFiltersPost = !isSwitchOn (filterPlacementParameter);
    lastPhaseFlipped = !isSwitchOn (phaseParameter);
    lastDualMono = !isSwitchOn (channelModeParameter);
    // -1 is never a valid index, so the first poll sees the limiter as changed.
    lastLimiterIndex = -1;
}

void TrimbelAudioProcessorEditor::setUpPedalKnob (InteractiveSlider& knob, const char* parameterId,
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment)
{
    addAndMakeVisible (knob);
    // Knobs never take the keyboard focus, so keys keep reaching the editor's shortcut listener.
    knob.setWantsKeyboardFocus (false);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    // The attachment and the default reset are set only when the parameter exists; the knob is
    // shown either way.
    if (auto* parameter = processor.apvts.getParameter (parameterId))
    {
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, parameterId, knob);
        // A double-click with Alt held resets the knob to the parameter's default, converted from
        // normalised to real units.
        knob.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()), juce::ModifierKeys::altModifier);
    }
}

void TrimbelAudioProcessorEditor::setUpSmallKnob (InteractiveSlider& knob, const char* suffix, const char* parameterId,
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>& attachment,
    SmallKnobTextOverlay& overlay, const char* label, int displayMode)
{
    knob.setWantsKeyboardFocus (false);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    auto& smallKnobLook = getSharedWhiteSmallKnobLookAndFeel();

    // The shared look and feel is set only when the knob does not already use it.
    if (&knob.getLookAndFeel() != &smallKnobLook)
        knob.setLookAndFeel (&smallKnobLook);

    knob.setTextValueSuffix (suffix);

    if (auto* parameter = processor.apvts.getParameter (parameterId))
    {
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.apvts, parameterId, knob);
        knob.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()), juce::ModifierKeys::altModifier);
    }

    // Small knobs and their overlays live in the advanced panel, which starts hidden.
    advancedPanel.addAndMakeVisible (knob);

    overlay.slider = &knob;
    overlay.labelText = label;
    overlay.displayMode = displayMode;
    advancedPanel.addAndMakeVisible (overlay);
}

void TrimbelAudioProcessorEditor::setUpControls()
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    auto& tree = processor.apvts;

    setUpPedalKnob (sensitivityKnob, ParameterIds::divuPedalSensitivity, sensitivityAttachment);
    setUpPedalKnob (pedalOutputKnob, ParameterIds::divuPedalOutput, pedalOutputAttachment);
    setUpPedalKnob (divuKnob, ParameterIds::divuPedalDivu, divuAttachment);

    // The input and output sliders share one setup, looping over slider, ID and attachment
    // triples.
    for (auto [slider, id, attachment] : { std::tuple { &inputSlider, ParameterIds::inputGain, &inputGainAttachment },
             std::tuple { &outputSlider, ParameterIds::outputGain, &outputGainAttachment } })
    {
        addAndMakeVisible (*slider);
        slider->setThumbSize (16);

        if (auto* parameter = tree.getParameter (id))
        {
            *attachment = std::make_unique<SliderAttachment> (tree, id, *slider);
            slider->setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()), juce::ModifierKeys::altModifier);
        }
    }

    addAndMakeVisible (inputMeter);
    // Each meter sits behind its slider, so the slider draws over it.
    inputMeter.toBehind (&inputSlider);
    // Each meter reads its level from the processor's atomic with relaxed ordering and shows
    // activity only while metersActive is set.
    inputMeter.setSources ([this]
        { return processor.inputMeterLevel.load (std::memory_order_relaxed); },
        [this]
        { return metersActive; });

    addAndMakeVisible (outputMeter);
    outputMeter.toBehind (&outputSlider);
    outputMeter.setSources ([this]
        { return processor.outputMeterLevel.load (std::memory_order_relaxed); },
        [this]
        { return metersActive; });

    addAndMakeVisible (pedalLed);
    pedalLed.setImage (ledImage);
    // The LED ignores the mouse, so clicks on it reach what lies beneath.
    pedalLed.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (bypassButton);
    bypassButton.onImage = toggleImage;
    bypassButton.imageOnlyWhileDown = true;

    // Without the bypass parameter the button is shown but has no attachment.
    if (tree.getParameter (ParameterIds::bypassOn) != nullptr)
        bypassAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::bypassOn, bypassButton);

    // Both panels are added hidden, with transparent backgrounds.
    for (auto* panel : { &advancedPanel, &infoPanel })
    {
        addChildComponent (*panel);
        panel->setOpaque (false);
        panel->setVisible (false);
    }

    addAndMakeVisible (panelToggleHitbox);
    panelToggleHitbox.setButtonText ({});

    // All four colours are fully transparent, so the hitbox is an invisible clickable area.
    for (auto colourId : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
             juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        panelToggleHitbox.setColour (colourId, juce::Colour (0x00000000));

    panelToggleHitbox.setWantsKeyboardFocus (false);
    hitboxLookAndFeel = std::make_unique<ZelmorHitboxLNF>();
    panelToggleHitbox.setLookAndFeel (hitboxLookAndFeel.get());
    panelToggleHitbox.onClick = [this]
    { toggleInfoPanel(); };

    for (auto* button : { &manualButton, &websiteButton, &shortcutsButton })
    {
        infoPanel.addAndMakeVisible (*button);
        button->addListener (this);
        button->useFilledStyle (true);
        button->enableRoleColours (true);
        button->setAutoContrastText (true);
    }

    shortcutsButton.getProperties().set ("role", "shortcut");
    shortcutsButton.setButtonText ("SHORTCUTS");
    // Applied once here so the shortcuts button shows the current enabled state from the start.
    updateShortcutsButton();

    advancedPanel.addAndMakeVisible (channelModeButton);
    channelModeButton.addListener (this);
    channelModeButton.setClickingTogglesState (true);
    channelModeButton.useFilledStyle (true);
    channelModeButton.textJustification = juce::Justification::centred;
    channelModeButton.setCornerRadius (12.0f);
    channelModeButton.setRoundedCorners (true, true, true, true);
    channelModeButton.setHoverOutlineVisible (false);

    if (tree.getParameter (ParameterIds::channelMode) != nullptr)
        channelModeAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::channelMode, channelModeButton);

    // The limiter button gets no ButtonAttachment; its clicks reach the editor only through the
    // listener.
    advancedPanel.addAndMakeVisible (limiterModeButton);
    limiterModeButton.addListener (this);
    limiterModeButton.useFilledStyle (true);
    limiterModeButton.setAutoContrastText (true);

    advancedPanel.addAndMakeVisible (phaseButton);
    phaseButton.addListener (this);
    phaseButton.setClickingTogglesState (true);
    phaseButton.useFilledStyle (true);
    phaseButton.setAutoContrastText (true);

    if (tree.getParameter (ParameterIds::wetPolarity) != nullptr)
        phaseAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::wetPolarity, phaseButton);

    setUpDelayControl();

    advancedPanel.addAndMakeVisible (filterPlacementButton);
    filterPlacementButton.addListener (this);
    filterPlacementButton.setClickingTogglesState (true);
    filterPlacementButton.useFilledStyle (true);
    filterPlacementButton.setAutoContrastText (true);

    if (tree.getParameter (ParameterIds::filterButton) != nullptr)
        filterPlacementAttachment = std::make_unique<ButtonAttachment> (tree, ParameterIds::filterButton, filterPlacementButton);

    setUpSmallKnob (hpfKnob, "Hz", ParameterIds::hpfHz, hpfAttachment, hpfValueOverlay, "hpf", 0);
    setUpSmallKnob (mixKnob, "%", ParameterIds::globalMix, mixAttachment, mixValueOverlay, "mix", 1);
    setUpSmallKnob (lpfKnob, "Hz", ParameterIds::lpfHz, lpfAttachment, lpfValueOverlay, "lpf", 0);

    // Each knob forwards drag start, value changes and drag end to its own overlay, and drag end
    // carries the time it happened.
    for (auto [knob, overlay] : { std::pair { &hpfKnob, &hpfValueOverlay }, std::pair { &mixKnob, &mixValueOverlay },
             std::pair { &lpfKnob, &lpfValueOverlay } })
    {
        knob->onDragStart = [overlay]
        { overlay->dragStarted(); };
        knob->onValueChange = [overlay]
        { overlay->valueChanged(); };
        knob->onDragEnd = [overlay]
        { overlay->dragEnded (juce::Time::getMillisecondCounter()); };
    }

    advancedPanel.addAndMakeVisible (versionLabel);
    versionLabel.setText (juce::String ("TRIMBEL v") + versionText, juce::dontSendNotification);
    versionLabel.setFont (makeMontserratBoldFont (16.0f));
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFFFFFFF));
    versionLabel.setJustificationType (juce::Justification::centred);
    versionLabel.setInterceptsMouseClicks (false, false);

    setUpTopBar();
    setUpOverlays();
}

void TrimbelAudioProcessorEditor::setUpDelayControl()
{
    advancedPanel.addAndMakeVisible (delayControl);

    auto& tree = processor.apvts;
    // The callbacks capture the tree by reference and look the parameter up by ID on every call.
    delayControl.setCallbacks (
        [&tree]
        {
            auto* parameter = tree.getParameter (ParameterIds::msDelayForPhase);
            // Returns the delay in milliseconds, denormalised, or 0 when the parameter is missing.
            return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
        },
        [&tree] (float ms)
        {
            if (auto* parameter = tree.getParameter (ParameterIds::msDelayForPhase))
            {
                // NaN fails both comparisons and would reach the host; treat it as 0 like a negative value.
                const float clamped = (ms > 0.0f) ? juce::jmin (MsDelayForPhaseControl::maxDelayMs, ms) : 0.0f;
                parameter->setValueNotifyingHost (parameter->convertTo0to1 (clamped));
            }
        },
        [&tree]
        {
            // The begin and end gestures bracket a drag, so the host records it as one change.
            if (auto* parameter = tree.getParameter (ParameterIds::msDelayForPhase))
                parameter->beginChangeGesture();
        },
        [&tree]
        {
            if (auto* parameter = tree.getParameter (ParameterIds::msDelayForPhase))
                parameter->endChangeGesture();
        });
}

void TrimbelAudioProcessorEditor::setUpTopBar()
{
    for (auto* button : { &previousPresetButton, &nextPresetButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
        button->alwaysLightText = true;
        button->setWantsKeyboardFocus (false);
    }

    addAndMakeVisible (presetDisplayButton);
    presetDisplayButton.addListener (this);
    presetDisplayButton.textJustification = juce::Justification::centred;
    presetDisplayButton.alwaysLightText = true;
    // Fires on mouse down, so the preset menu opens on the press.
    presetDisplayButton.setTriggeredOnMouseDown (true);

    addAndMakeVisible (slotAButton);
    slotAButton.addListener (this);
    addAndMakeVisible (slotBButton);
    slotBButton.addListener (this);

    // The selected slot follows the processor's isStateA flag.
    const bool slotAActive = processor.isStateA.load();
    slotAButton.setSelected (slotAActive);
    slotBButton.setSelected (!slotAActive);
    activeSlot = slotAActive ? 0 : 1;
    // Must run after activeSlot is set, because initialiseSlots reads it.
    initialiseSlots();

    slotAButton.onRightClick = [this] (const juce::MouseEvent&)
    { showStateMenu (0, slotAButton); };
    slotBButton.onRightClick = [this] (const juce::MouseEvent&)
    { showStateMenu (1, slotBButton); };

    addAndMakeVisible (advancedToggleButton);
    advancedToggleButton.addListener (this);
    advancedToggleButton.setClickingTogglesState (true);
    // The advanced panel's visibility follows the toggle state, which changes on each click.
    advancedToggleButton.onClick = [this]
    { setAdvancedPanelVisible (advancedToggleButton.getToggleState()); };

    // Shared styling first; the corner overrides below then join the pairs: "<", the display and
    // ">" form one bar, and so do A and B.
    for (auto* button : { &previousPresetButton, &nextPresetButton, &presetDisplayButton, &slotAButton, &slotBButton, &advancedToggleButton })
    {
        button->hoverTintsBackground = true;
        button->setCornerRadius (12.0f);
        button->setRoundedCorners (true, true, true, true);
    }

    presetDisplayButton.setCornerRadius (0.0f);
    presetDisplayButton.setRoundedCorners (false, false, false, false);
    previousPresetButton.setRoundedCorners (true, false, false, true);
    nextPresetButton.setRoundedCorners (false, true, true, false);
    slotAButton.setRoundedCorners (true, false, false, true);
    slotBButton.setRoundedCorners (false, true, true, false);
}

void TrimbelAudioProcessorEditor::setUpOverlays()
{
    // The overlays are added hidden; the bypass dimmer ignores the mouse.
    addChildComponent (bypassDimOverlay);
    bypassDimOverlay.setInterceptsMouseClicks (false, false);
    bypassDimOverlay.overlayColour = juce::Colour (0xFF000000);
    bypassDimOverlay.cornerRadius = 0.0f;

    addChildComponent (presetFlashOverlay);
    presetFlashOverlay.overlayColour = juce::Colour (0xFFFFFFFF);
    presetFlashOverlay.cornerRadius = 0.0f;
    presetFlashOverlay.roundTopLeft = presetFlashOverlay.roundTopRight = false;
    presetFlashOverlay.roundBottomRight = presetFlashOverlay.roundBottomLeft = false;

    addChildComponent (buttonFlashOverlay);
}

void TrimbelAudioProcessorEditor::initialiseSlots()
{
    // Both mirrors are cleared first, so a slot that the processor leaves untouched reads as clean
    // with no baseline.
    for (int slot = 0; slot < 2; ++slot)
    {
        mirroredSlotHasBaseline[slot] = false;
        mirroredSlotDirty[slot] = false;

        for (auto& value : mirroredSlotBaselines[slot])
            value = 0.0f;
    }

    initSlotFromProcessor (0);
    initSlotFromProcessor (1);

    // When the active slot still has no baseline after the processor reads, its preset name and
    // values are fetched directly.
    if (!mirroredSlotHasBaseline[activeSlot])
    {
        fetchSlotPresetName (activeSlot);
        syncSlotFromProcessor (activeSlot);
    }

    refreshPresetDisplay();
}

void TrimbelAudioProcessorEditor::readMainBusChannels (int& inputs, int& outputs) const
{
    const auto layout = processor.getBusesLayout();
    // Uses the first bus on each side as the main bus, and reads 0 when there is no bus.
    inputs = layout.inputBuses.isEmpty() ? 0 : layout.inputBuses.getReference (0).size();
    outputs = layout.outputBuses.isEmpty() ? 0 : layout.outputBuses.getReference (0).size();
}
