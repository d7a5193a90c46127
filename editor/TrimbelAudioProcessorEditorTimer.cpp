/*
 * Drives the editor's periodic work from one timer: each tick advances the overlay and widget
 * animations and polls parameters for changes the buttons and labels must show, while meters and
 * the bus-layout check run at most once per 16 ms. pollParameterChanges keeps last-seen values so
 * each label is redrawn only on change, and it starts the bypass dim fading in or out. The timer
 * runs only while the editor shows; visibilityChanged starts it and runs one tick at once. One
 * shared flash overlay serves every button flash: applyFlashStyle moves and shapes it, then flash
 * starts it.
 */
#include "editor/ButtonColours.h"
#include "editor/LimiterMode.h"
#include "editor/TrimbelAudioProcessorEditor.h"

namespace
{
    constexpr juce::uint32 meterTickMs = 16;
    constexpr int dimFadeMs = 200;
    constexpr float dimPeakAlpha = 0.72f;
} // namespace

void TrimbelAudioProcessorEditor::timerCallback()
{
    if (isShuttingDown)
        return;

    const auto now = juce::Time::getMillisecondCounter();
    tickAnimations (now);
    pollParameterChanges();

    // A change that came while the editor was hidden or its window minimised waits until the
    // editor shows again (visibilityChanged runs this at once); a window restored from its
    // minimised state tells the editor nothing else.
    if (slotStateChanged.load() && isShowing())
        triggerAsyncUpdate();

    // Unsigned subtraction still gives the elapsed time across the counter's wraparound: last
    // 4294967290 and now 10 give 16, so the meters tick.
    if (now - lastMeterTickMs < meterTickMs)
        return;

    lastMeterTickMs = now;
    metersActive = processor.audioActive.load (std::memory_order_relaxed);

    int inputs = 0, outputs = 0;
    readMainBusChannels (inputs, outputs);

    // The channel-mode label depends on the bus layout, which the host can change without any
    // parameter moving.
    if (inputs != lastMainInputChannels || outputs != lastMainOutputChannels)
    {
        lastMainInputChannels = inputs;
        lastMainOutputChannels = outputs;
        updateChannelModeLabel();
    }

    inputMeter.tick();
    outputMeter.tick();
}

void TrimbelAudioProcessorEditor::tickAnimations (juce::uint32 nowMs)
{
    panelToggleHitbox.tick (nowMs);
    infoPanel.tick (nowMs);
    advancedPanel.tick (nowMs);

    for (auto* overlay : { &bypassDimOverlay, &presetFlashOverlay, &buttonFlashOverlay })
        overlay->tick (nowMs);

    inputSlider.tick (nowMs);
    outputSlider.tick (nowMs);

    for (auto* overlay : { &hpfValueOverlay, &mixValueOverlay, &lpfValueOverlay })
        overlay->tick (nowMs);

    delayControl.tick (nowMs);
}

int TrimbelAudioProcessorEditor::readLimiterIndex() const
{
    // The choice index is clamped to 0..2, the range of the texts that updateLimiterModeButton
    // indexes with it.
    if (limiterChoiceParameter != nullptr)
        return juce::jlimit (0, 2, limiterChoiceParameter->getIndex());

    return readLimiterModeIndex (limiterParameter);
}

void TrimbelAudioProcessorEditor::pollParameterChanges()
{
    const bool bypass = isSwitchOn (bypassParameter);

    if (bypass != lastBypassOn)
    {
        lastBypassOn = bypass;
        pedalLed.setVisible (!bypass);

        // bypassDimShown tracks what the overlay is showing, separately from the parameter's last
        // value.
        if (bypass != bypassDimShown)
        {
            bypassDimShown = bypass;
            const auto now = juce::Time::getMillisecondCounter();
            auto& dim = bypassDimOverlay;

            if (bypass)
            {
                // Fades in from 0 to 0.72 over 200 ms and then holds until bypass goes off.
                dim.mode = EphemeralOverlay::fadeInAndHold;
                dim.fadeInMs = dimFadeMs;
                dim.fadeOutMs = 1;
                dim.peakAlpha = dimPeakAlpha;
                dim.repeatsLeft = 1;
                dim.fadingOut = false;
                dim.phaseStartAlpha = 0.0f;
                dim.phaseStartMs = now;
                dim.setAlpha (0.0f);
                dim.setVisible (true);
                dim.repaint();
            }
            else
            {
                // The fade-out starts from the current alpha, so a fade-in cut short does not
                // jump; an overlay already hidden and transparent is left alone.
                const float a = dim.getAlpha();

                if (dim.isVisible() || a > 0.001f)
                {
                    dim.mode = EphemeralOverlay::fadeOutAndHide;
                    dim.fadeInMs = 1;
                    dim.fadeOutMs = dimFadeMs;
                    dim.peakAlpha = 0.0f;
                    dim.repeatsLeft = 1;
                    dim.fadingOut = true;
                    dim.phaseStartAlpha = a;
                    dim.phaseStartMs = now;
                    dim.setVisible (true);
                    dim.repaint();
                }
            }

            restoreZOrder();
        }
    }

    const bool filtersPost = isSwitchOn (filterPlacementParameter);
    const bool phaseFlipped = isSwitchOn (phaseParameter);

    if (filtersPost != lastFiltersPost || phaseFlipped != lastPhaseFlipped)
    {
        lastFiltersPost = filtersPost;
        lastPhaseFlipped = phaseFlipped;
        updateFilterAndPhaseLabels();
    }

    const int limiterIndex = readLimiterIndex();

    if (limiterIndex != lastLimiterIndex)
    {
        lastLimiterIndex = limiterIndex;
        updateLimiterModeButton();
    }

    const bool dualMono = isSwitchOn (channelModeParameter);

    if (dualMono != lastDualMono)
    {
        lastDualMono = dualMono;
        updateChannelModeLabel();
    }

    // Only the playing slot's dirty flag is watched here, and the display is redrawn only when it
    // changes.
    if (activeSlot == 0 || activeSlot == 1)
    {
        const bool dirty = processor.slotDirty[activeSlot].load();

        if (dirty != mirroredSlotDirty[activeSlot])
        {
            mirroredSlotDirty[activeSlot] = dirty;
            refreshPresetDisplay();
        }
    }
}

void TrimbelAudioProcessorEditor::updateFilterAndPhaseLabels()
{
    const bool filtersPost = isSwitchOn (filterPlacementParameter);
    const bool phaseFlipped = isSwitchOn (phaseParameter);

    filterPlacementButton.setButtonText (filtersPost ? "FILTERS: POST" : "FILTERS: PRE");
    toggleButtonColours (filtersPost, false).applyTo (filterPlacementButton);

    phaseButton.setButtonText (phaseFlipped ? "PH 180" : "PH 0");
    toggleButtonColours (phaseFlipped, false).applyTo (phaseButton);
}

void TrimbelAudioProcessorEditor::updateLimiterModeButton()
{
    static const char* const texts[] { "OFF", "SAFE", "AGGRO" };
    const int index = readLimiterIndex();

    limiterModeButton.setButtonText (texts[index]);
    limiterButtonColours (index).applyTo (limiterModeButton);
}

void TrimbelAudioProcessorEditor::updateChannelModeLabel()
{
    const auto layout = processor.getBusesLayout();
    // Stereo means the first input and first output bus both have two channels; any other layout,
    // including one without buses, shows an inert "MONO" label.
    const bool stereo = !layout.inputBuses.isEmpty() && !layout.outputBuses.isEmpty()
                        && layout.inputBuses.getReference (0).size() == 2
                        && layout.outputBuses.getReference (0).size() == 2;

    // Without the parameter the button keeps its own toggle state.
    const bool on = channelModeParameter != nullptr ? isSwitchOn (channelModeParameter)
                                                    : channelModeButton.getToggleState();
    channelModeButton.setToggleState (on, juce::dontSendNotification);

    if (stereo)
    {
        channelModeButton.setInterceptsMouseClicks (true, true);
        channelModeButton.setToggleable (true);
        channelModeButton.setHoverOutlineVisible (false);
        channelModeButton.setAutoContrastText (true);
        channelModeButton.setButtonText (on ? "DUAL MONO" : "STEREO");

        if (on)
            channelModeButton.setCustomColours (EditorColours::lightFill, juce::Colours::black);
        else
            channelModeButton.setCustomColours (EditorColours::darkFill, juce::Colours::white);
    }
    else
    {
        // Clicks pass through and the hover is reset, so no stale highlight stays on a label that
        // can no longer be pressed.
        channelModeButton.setToggleable (false);
        channelModeButton.setInterceptsMouseClicks (false, false);
        channelModeButton.setHoverOutlineVisible (false);
        channelModeButton.resetHover();
        channelModeButton.setAutoContrastText (false);
        channelModeButton.setButtonText ("MONO");
        channelModeButton.setCustomColours (EditorColours::darkFill.withAlpha ((juce::uint8) 140), EditorColours::dimmedText);
    }

    channelModeButton.repaint();
}

void TrimbelAudioProcessorEditor::visibilityChanged()
{
    if (isShuttingDown)
        return;

    if (isShowing())
    {
        updateChannelModeLabel();
        startTimer (16);
        // With the meter clock reset, the immediate tick below handles animations, parameters and
        // a waiting slot change, while the meters wait for the next 16 ms.
        lastMeterTickMs = juce::Time::getMillisecondCounter();
        timerCallback();
    }
    else
    {
        stopTimer();
    }
}

void TrimbelAudioProcessorEditor::parentHierarchyChanged()
{
    // Being added to or taken out of a window can change whether the editor shows, so the timer is
    // started or stopped the same way.
    visibilityChanged();
}

void TrimbelAudioProcessorEditor::applyFlashStyle (juce::Button& button, juce::Colour colour)
{
    juce::Component* target = button.getParentComponent();

    // A button without a parent gets the overlay on the editor itself.
    if (target == nullptr)
        target = this;

    auto& overlay = buttonFlashOverlay;
    overlay.overlayColour = colour;

    // A BarButton lends its own corner shape; any other button gets a 12-pixel radius on all four
    // corners.
    if (auto* bar = dynamic_cast<BarButton*> (&button))
    {
        overlay.cornerRadius = bar->cornerRadius;
        overlay.roundTopLeft = bar->roundTopLeft;
        overlay.roundTopRight = bar->roundTopRight;
        overlay.roundBottomRight = bar->roundBottomRight;
        overlay.roundBottomLeft = bar->roundBottomLeft;
    }
    else
    {
        overlay.cornerRadius = 12.0f;
        overlay.roundTopLeft = overlay.roundTopRight = overlay.roundBottomRight = overlay.roundBottomLeft = true;
    }

    overlay.repaint();

    // The overlay moves only when the target changes; the button's bounds are in its parent's
    // coordinates, so it must live in that parent to line up.
    if (overlay.getParentComponent() != target)
    {
        if (auto* parent = overlay.getParentComponent())
            parent->removeChildComponent (&overlay);

        target->addAndMakeVisible (overlay);
    }

    overlay.setBounds (button.getBounds());
    overlay.toFront (false);
}

void TrimbelAudioProcessorEditor::flashButton (juce::Button& button, float intensity)
{
    applyFlashStyle (button, juce::Colours::white);
    buttonFlashOverlay.flash (60, 260, intensity, 1);

    raiseTopDialog();
}

void TrimbelAudioProcessorEditor::flashSlotButton (int slot)
{
    // Any other index picks the slot that is not playing: with A playing, B flashes.
    if (slot != 0 && slot != 1)
        slot = processor.isStateA.load() ? 1 : 0;

    applyFlashStyle (slot == 1 ? slotBButton : slotAButton, EditorColours::slotFlash);
    buttonFlashOverlay.flash (60, 260, 0.4f, 2);

    raiseTopDialog();
}
