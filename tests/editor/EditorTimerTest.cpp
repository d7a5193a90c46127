// The window's 16 ms poll: labels and dimming that follow host automation, bus layout and slots.

#include "tests/editor/EditorTestSupport.h"
#include "tests/support/DesktopWindows.h"

using namespace EditorTest;

// The fixture is used unchanged, so each test gets a new processor and editor.
class EditorTimer : public EditorFixture
{
};

TEST_F (EditorTimer, LabelsFollowAutomatedSwitchesWithinOneTick)
{
    struct Case
    {
        const char* id;
        float value;
        // A pointer to member lets one table check different buttons of the same editor.
        BarButton TrimbelAudioProcessorEditor::*button;
        const char* text;
    };

    const Case cases[] {
        { "filterButton", 0.0f, &TrimbelAudioProcessorEditor::filterPlacementButton, "FILTERS: PRE" },
        { "filterButton", 1.0f, &TrimbelAudioProcessorEditor::filterPlacementButton, "FILTERS: POST" },
        { "wetPolarity", 1.0f, &TrimbelAudioProcessorEditor::phaseButton, "PH 180" },
        { "wetPolarity", 0.0f, &TrimbelAudioProcessorEditor::phaseButton, "PH 0" },
        { "limiterButton", 2.0f, &TrimbelAudioProcessorEditor::limiterModeButton, "AGGRO" },
        { "limiterButton", 0.0f, &TrimbelAudioProcessorEditor::limiterModeButton, "OFF" },
        { "limiterButton", 1.0f, &TrimbelAudioProcessorEditor::limiterModeButton, "SAFE" },
        { "channelMode", 1.0f, &TrimbelAudioProcessorEditor::channelModeButton, "DUAL MONO" },
        { "channelMode", 0.0f, &TrimbelAudioProcessorEditor::channelModeButton, "STEREO" },
    };

    // Each case sets the value from outside and then runs exactly one tick by hand. Cases for the
    // same ID alternate their values, so every row needs the tick to change the label.
    for (const auto& c : cases)
    {
        setParameter (c.id, c.value);
        editor->timerCallback();
        EXPECT_EQ (((*editor).*(c.button)).getButtonText(), c.text) << c.id << " = " << c.value;
    }

    // On = light fill, off = dark fill.
    setParameter ("wetPolarity", 1.0f);
    // The fill colour is checked after a single tick as well, for both values of the switch.
    editor->timerCallback();
    EXPECT_EQ (editor->phaseButton.customFillColour, juce::Colour (0xFFE6E7E8));
    setParameter ("wetPolarity", 0.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->phaseButton.customFillColour, juce::Colour (0xFF2D2D2D));
}

TEST_F (EditorTimer, LabelsShowValuesSetWhileTheEditorWasClosed)
{
    // The values are changed while no editor exists, and no tick runs before the checks, so only
    // the new editor's constructor can have put them into the labels and the dimming.
    destroyEditor();
    setParameter ("filterButton", 0.0f);
    setParameter ("wetPolarity", 1.0f);
    setParameter ("limiterButton", 2.0f);
    setParameter ("channelMode", 1.0f);
    setParameter ("bypassOn", 1.0f);
    createEditor();

    EXPECT_EQ (editor->filterPlacementButton.getButtonText(), "FILTERS: PRE");
    EXPECT_EQ (editor->phaseButton.getButtonText(), "PH 180");
    EXPECT_EQ (editor->limiterModeButton.getButtonText(), "AGGRO");
    EXPECT_EQ (editor->channelModeButton.getButtonText(), "DUAL MONO");
    EXPECT_FALSE (editor->pedalLed.isVisible());
    EXPECT_TRUE (editor->bypassDimOverlay.isVisible());
    EXPECT_TRUE (editor->bypassDimShown);
}

TEST_F (EditorTimer, BypassHidesTheLedAndFadesTheDimInAndOut)
{
    auto& dim = editor->bypassDimOverlay;
    EXPECT_TRUE (editor->pedalLed.isVisible());
    EXPECT_FALSE (dim.isVisible());

    setParameter ("bypassOn", 1.0f);
    editor->timerCallback();
    EXPECT_FALSE (editor->pedalLed.isVisible());
    EXPECT_TRUE (dim.isVisible());
    // This is the time the fade-in started. The ticks below are given times measured from it, so
    // the expected alpha does not depend on the real clock.
    const auto start = dim.phaseStartMs;

    dim.tick (start + 100);
    // 100 ms into the fade-in the alpha is about 0.36, and by 250 ms it has reached the held level
    // of 0.72.
    EXPECT_NEAR (dim.getAlpha(), 0.36f, 0.02f);
    dim.tick (start + 250);
    EXPECT_NEAR (dim.getAlpha(), 0.72f, 0.01f);
    // Let the fade-in end in real time too, since the editor's own tick reads the real clock.
    dim.phaseStartMs = juce::Time::getMillisecondCounter() - 5000;
    dim.tick (juce::Time::getMillisecondCounter());
    EXPECT_NEAR (dim.getAlpha(), 0.72f, 0.01f) << "holds while bypassed";

    setParameter ("bypassOn", 0.0f);
    editor->timerCallback();
    EXPECT_TRUE (editor->pedalLed.isVisible());
    // Clearing bypass starts a new phase. 100 ms into the fade-out the alpha is again about 0.36,
    // and the overlay stays visible.
    const auto offStart = dim.phaseStartMs;
    dim.tick (offStart + 100);
    EXPECT_NEAR (dim.getAlpha(), 0.36f, 0.02f);
    EXPECT_TRUE (dim.isVisible());

    // Back on during the fade-out: fades in again from 0.
    setParameter ("bypassOn", 1.0f);
    editor->timerCallback();
    // Bypass is turned back on partway through the fade-out. The alpha drops to 0 at once instead
    // of climbing back up from 0.36.
    EXPECT_NEAR (dim.getAlpha(), 0.0f, 0.01f);
    dim.tick (dim.phaseStartMs + 300);
    EXPECT_NEAR (dim.getAlpha(), 0.72f, 0.01f);

    setParameter ("bypassOn", 0.0f);
    editor->timerCallback();
    dim.tick (dim.phaseStartMs + 300);
    // Once 300 ms of the fade-out have passed, the overlay is hidden rather than left visible at
    // zero alpha.
    EXPECT_FALSE (dim.isVisible());
}

TEST_F (EditorTimer, MonoLayoutGreysOutTheChannelButton)
{
    // Both buses are set to mono. The test stops if the processor refuses the layout, because
    // nothing after that would mean anything.
    auto layout = processor->getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor->setBusesLayout (layout));

    // This passes the meter gate before running the tick, so the gated part of the timer body sees
    // the new layout.
    tickPastMeterGate();
    EXPECT_EQ (editor->channelModeButton.getButtonText(), "MONO");
    // Both flags start as true, so the check fails if the call does not overwrite them.
    bool intercepts = true, children = true;
    editor->channelModeButton.getInterceptsMouseClicks (intercepts, children);
    EXPECT_FALSE (intercepts);

    // The framework's hit test passes clicks on it through to the panel.
    editor->advancedPanel.setVisible (true);
    // The button's bounds are relative to its parent, so its centre is a point in the panel's
    // coordinates and can be passed to the panel's hit test.
    const auto centre = editor->channelModeButton.getBounds().getCentre();
    EXPECT_NE (editor->advancedPanel.getComponentAt (centre), &editor->channelModeButton);

    layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    ASSERT_TRUE (processor->setBusesLayout (layout));
    // Switching back to stereo restores both the label and the click.
    tickPastMeterGate();
    EXPECT_EQ (editor->channelModeButton.getButtonText(), "STEREO");
    editor->channelModeButton.getInterceptsMouseClicks (intercepts, children);
    EXPECT_TRUE (intercepts);
    EXPECT_EQ (editor->advancedPanel.getComponentAt (centre), &editor->channelModeButton);
}

TEST_F (EditorTimer, PresetDisplayShowsTheActiveSlotsNameAndDirtyMark)
{
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default ");

    // The editor's copy of the flag is set to false, so on the next tick the processor's true flag
    // differs from it.
    editor->mirroredSlotDirty[editor->activeSlot] = false;
    processor->slotDirty[editor->activeSlot].store (true);
    editor->timerCallback();
    // The dirty mark is added inside the padding spaces: " Default " becomes " Default * ".
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default * ");

    processor->slotDirty[editor->activeSlot].store (false);
    editor->timerCallback();
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default ");
}

TEST_F (EditorTimer, SlotChangeMessagesRefreshTheCachedNamesOnce)
{
    if (!desktopWindowsAvailable())
        GTEST_SKIP() << desktopWindowsSkipReason;

    // The editor refreshes only while showing; a component on the desktop is showing headless too.
    editor->addToDesktop (0);
    editor->setVisible (true);

    processor->setSlotPresetNames ("User/Kick", "");
    processor->postStateChange();
    // The change is posted twice before the loop runs, which covers a repeated message. Slot B's
    // empty name must leave the name already cached for it in place.
    processor->postStateChange();
    pump();

    EXPECT_EQ (editor->cachedSlotPresetNames[0], "User/Kick");
    EXPECT_EQ (editor->cachedSlotPresetNames[1], "Factory/Default") << "an empty name keeps the cached one";

    // The display shows only the active slot, without the folder part, so "User/Kick" appears as "
    // Kick ". The check runs only when slot A is active.
    if (editor->activeSlot == 0)
    {
        EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Kick ");
    }

    editor->removeFromDesktop();
}

TEST_F (EditorTimer, FlashesMoveTheOverlayOverTheButton)
{
    // For a button that sits directly on the editor, the overlay is placed on the editor with
    // exactly the button's bounds.
    editor->flashButton (editor->nextPresetButton, 0.4f);
    EXPECT_EQ (editor->buttonFlashOverlay.getParentComponent(), editor.get());
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->nextPresetButton.getBounds());
    EXPECT_TRUE (editor->buttonFlashOverlay.isVisible());
    // This button does not get a rounded top-left corner on its overlay.
    EXPECT_FALSE (editor->buttonFlashOverlay.roundTopLeft);

    editor->advancedPanel.setVisible (true);
    // A button inside the advanced panel moves the overlay into the panel, because its bounds are
    // measured in the panel's coordinates.
    editor->flashButton (editor->limiterModeButton, 0.4f);
    EXPECT_EQ (editor->buttonFlashOverlay.getParentComponent(), &editor->advancedPanel);
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->limiterModeButton.getBounds());

    // -1 with slot A active flashes B red, twice.
    ASSERT_TRUE (processor->isStateA.load());
    // With slot A active, -1 picks slot B's button. The overlay takes the red colour and is set to
    // repeat two more times.
    editor->flashSlotButton (-1);
    EXPECT_EQ (editor->buttonFlashOverlay.getBounds(), editor->slotBButton.getBounds());
    EXPECT_EQ (editor->buttonFlashOverlay.overlayColour, juce::Colour (0xFFB84444));
    EXPECT_EQ (editor->buttonFlashOverlay.repeatsLeft, 2);
}

TEST_F (EditorTimer, MovingAKnobMarksThePresetDisplayDirty)
{
    ASSERT_EQ (editor->presetDisplayButton.getButtonText(), " Default ");

    auto* parameter = processor->apvts.getParameter ("divuPedalSensitivity");
    // Raises the knob's normalised value by 0.3, clamped at 1, then converts it back to the
    // slider's units. A synchronous notification makes the attachment write the parameter straight
    // away.
    editor->sensitivityKnob.setValue (parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue() + 0.3f)),
        juce::sendNotificationSync);

    // The processor re-checks its dirty flag on its own timer; the editor polls it on its tick.
    ASSERT_TRUE (pumpUntil ([this]
        { return processor->slotDirty[editor->activeSlot].load(); }));

    // The processor's flag alone does not change the label. The editor copies it only when it
    // ticks.
    editor->timerCallback();
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default * ");
}

TEST_F (EditorTimer, OpeningWithSlotBActiveSelectsB)
{
    destroyEditor();
    // Prepares the processor before switching slots; it is released again at the end of the test.
    processor->prepareToPlay (48000.0, 512);
    processor->setSlotPresetNames ("Factory/Default", "User/Bass");
    processor->switchToStateB();
    ASSERT_FALSE (processor->isStateA.load());
    // The editor is created after the switch, so its constructor has to take the active slot and
    // slot B's preset name from the processor.
    createEditor();

    EXPECT_EQ (editor->activeSlot, 1);
    EXPECT_TRUE (editor->slotBButton.selected);
    EXPECT_FALSE (editor->slotAButton.selected);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Bass ");

    // A click on A switches back and shows slot A's preset.
    click (editor->slotAButton);
    EXPECT_TRUE (processor->isStateA.load());
    EXPECT_EQ (editor->activeSlot, 0);
    EXPECT_TRUE (editor->slotAButton.selected);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default ");
    processor->releaseResources();
}
