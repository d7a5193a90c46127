// Every control of the window drives its parameter and follows it, on a real processor.

#include "tests/editor/EditorTestSupport.h"

using namespace EditorTest;

namespace
{
    // Each ID is looked up in the processor's state tree at run time, so an ID that does not exist
    // fails the ASSERT_NE in the loop for that case.
    struct SliderCase
    {
        const char* id;
        juce::Slider* slider;
    };

    struct ButtonCase
    {
        const char* id;
        juce::Button* button;
    };
} // namespace

class EditorAttachments : public EditorFixture
{
};

// The window is checked at a fixed 512 by 528. The processor must also report this editor as its
// active one, with the editor's own look and feel in use.
TEST_F (EditorAttachments, EditorIsTheFixedSizeWindowOfTheProcessor)
{
    EXPECT_EQ (editor->getWidth(), 512);
    EXPECT_EQ (editor->getHeight(), 528);
    EXPECT_FALSE (editor->isResizable());
    EXPECT_EQ (processor->getActiveEditor(), editor.get());
    EXPECT_TRUE (editor->backgroundImage.isValid());
    EXPECT_EQ (&editor->getLookAndFeel(), static_cast<juce::LookAndFeel*> (&editor->phatLookAndFeel));
}

TEST_F (EditorAttachments, EverySliderMovesItsParameterAndFollowsIt)
{
    // One loop checks range, default and both directions of the attachment for every slider in
    // this list.
    const SliderCase cases[] {
        { "divuPedalSensitivity", &editor->sensitivityKnob },
        { "divuPedalOutput", &editor->pedalOutputKnob },
        { "divuPedalDivu", &editor->divuKnob },
        { "inputGain", &editor->inputSlider },
        { "outputGain", &editor->outputSlider },
        { "hpfHz", &editor->hpfKnob },
        { "globalMix", &editor->mixKnob },
        { "lpfHz", &editor->lpfKnob },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& slider = *c.slider;
        auto* parameter = processor->apvts.getParameter (c.id);
        ASSERT_NE (parameter, nullptr);

        // The attachment brings the parameter's range and default.
        EXPECT_FLOAT_EQ ((float) slider.getMinimum(), parameter->getNormalisableRange().start);
        EXPECT_FLOAT_EQ ((float) slider.getMaximum(), parameter->getNormalisableRange().end);
        EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
        // The double-click return is in plain units, so the normalised default is converted before
        // it is compared.
        EXPECT_NEAR (slider.getDoubleClickReturnValue(), parameter->convertFrom0to1 (parameter->getDefaultValue()), 1e-4);

        // Control -> parameter.
        const auto target = parameter->convertFrom0to1 (0.3f);
        slider.setValue (target, juce::sendNotificationSync);
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), slider.getValue(), 1e-3);
        EXPECT_NEAR (parameter->getValue(), 0.3f, 0.02f);

        // Parameter -> control.
        parameter->setValueNotifyingHost (0.8f);
        EXPECT_NEAR (slider.getValue(), parameter->convertFrom0to1 (parameter->getValue()), 1e-3);
        EXPECT_NEAR (parameter->getValue(), 0.8f, 0.02f);
    }
}

TEST_F (EditorAttachments, EverySwitchIsFlippedByAClickAndFollowsItsParameter)
{
    // The switches sit in the advanced panel, so the panel is shown before any of them is clicked.
    editor->advancedPanel.setVisible (true);

    const ButtonCase cases[] {
        { "bypassOn", &editor->bypassButton },
        { "channelMode", &editor->channelModeButton },
        { "wetPolarity", &editor->phaseButton },
        { "filterButton", &editor->filterPlacementButton },
    };

    // The counter spans all four switches, and the check at the end requires every gesture a click
    // opened to be closed.
    GestureCounter gestures (*processor);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto& button = *c.button;
        auto* parameter = processor->apvts.getParameter (c.id);
        ASSERT_NE (parameter, nullptr);

        // Normalised values above 0.5 count as on; each case starts from whatever the parameter's
        // current value is.
        const bool before = parameter->getValue() > 0.5f;
        EXPECT_EQ (button.getToggleState(), before);

        click (button);
        EXPECT_EQ (parameter->getValue() > 0.5f, !before) << "a click must flip the parameter";
        EXPECT_EQ (button.getToggleState(), !before);

        click (button);
        EXPECT_EQ (parameter->getValue() > 0.5f, before);

        // After two clicks the parameter is back at before, so writing the opposite value must
        // move the switch to !before.
        parameter->setValueNotifyingHost (before ? 0.0f : 1.0f);
        EXPECT_EQ (button.getToggleState(), !before) << "the switch follows host automation";
    }

    EXPECT_EQ (gestures.openGestures(), 0);
}

TEST_F (EditorAttachments, LimiterButtonCyclesTheModesAndShowsThem)
{
    struct Step
    {
        int index;
        const char* text;
    };

    // Starts from mode 0 and runs the timer once, so the text comes from the parameter before the
    // first click.
    setParameter ("limiterButton", 0.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->limiterModeButton.getButtonText(), "OFF");

    GestureCounter gestures (*processor);

    // Three clicks wrap from AGGRO back to OFF, and a fourth shows the cycle goes on: 0, 1, 2, 0,
    // 1.
    for (const auto& step : { Step { 1, "SAFE" }, Step { 2, "AGGRO" }, Step { 0, "OFF" }, Step { 1, "SAFE" } })
    {
        click (editor->limiterModeButton);
        EXPECT_EQ (juce::roundToInt (plainValue ("limiterButton")), step.index);
        EXPECT_EQ (editor->limiterModeButton.getButtonText(), step.text);
    }

    EXPECT_EQ (gestures.openGestures(), 0);
}

TEST_F (EditorAttachments, DelayFieldWritesClampedMillisecondsAndFollowsTheParameter)
{
    struct Case
    {
        float sentMs;
        float expectedMs;
    };

    GestureCounter gestures (*processor);

    // Values outside the range are clamped to 0 and 6 ms, and NaN lands at 0: sending 7 stores 6,
    // and sending -1 stores 0.
    for (const auto& c : { Case { 2.5f, 2.5f }, Case { -1.0f, 0.0f }, Case { 7.0f, 6.0f }, Case { std::nanf (""), 0.0f } })
    {
        // Each write is wrapped in a gesture, so the gesture count must stay balanced across all
        // four cases.
        editor->delayControl.beginGesture();
        editor->delayControl.setValue (c.sentMs);
        editor->delayControl.endGesture();
        EXPECT_NEAR (plainValue ("msDelayForPhase"), c.expectedMs, 0.01f) << c.sentMs;
        EXPECT_NEAR (editor->delayControl.getValue(), c.expectedMs, 0.01f);
    }

    EXPECT_EQ (gestures.openGestures(), 0);

    // Host automation reaches the field through its poll.
    setParameter ("msDelayForPhase", 1.25f);
    // Passes the poll a time one second ahead of the counter; afterwards the field's stored value
    // and its text both show 1.25.
    editor->delayControl.tick (juce::Time::getMillisecondCounter() + 1000);
    EXPECT_NEAR (editor->delayControl.valueMs, 1.25f, 0.01f);
    EXPECT_EQ (editor->delayControl.getValueText(), "1.25ms");
}

TEST_F (EditorAttachments, SmallKnobsHaveUnitsAndDoubleClickToTheirDefault)
{
    EXPECT_EQ (editor->hpfKnob.getTextValueSuffix(), "Hz");
    EXPECT_EQ (editor->mixKnob.getTextValueSuffix(), "%");
    EXPECT_EQ (editor->lpfKnob.getTextValueSuffix(), "Hz");

    // "globalMix" returns to 100 % and "lpfHz" to its OFF position.
    EXPECT_NEAR (editor->mixKnob.getDoubleClickReturnValue(), 100.0, 1e-3);
    EXPECT_NEAR (editor->lpfKnob.getDoubleClickReturnValue(), 20001.0, 1e-3);

    // The overlays are bound to their knobs: the HPF overlay's slider pointer is the HPF knob
    // itself.
    EXPECT_EQ (editor->hpfValueOverlay.slider.getComponent(), &editor->hpfKnob);
    EXPECT_EQ (editor->mixValueOverlay.labelText, "mix");
    EXPECT_EQ (editor->lpfValueOverlay.displayMode, 0);
}

TEST_F (EditorAttachments, PlusButtonOpensAndClosesTheAdvancedPanel)
{
    EXPECT_FALSE (editor->advancedPanel.isVisible());
    EXPECT_FALSE (editor->infoPanel.isVisible());
    EXPECT_EQ (editor->advancedToggleButton.getButtonText(), "+");

    // The toggle state, the panel's visibility and the label change together, and the second click
    // reverses all three.
    click (editor->advancedToggleButton);
    EXPECT_TRUE (editor->advancedToggleButton.getToggleState());
    EXPECT_TRUE (editor->advancedPanel.isVisible());
    EXPECT_EQ (editor->advancedToggleButton.getButtonText(), "-");

    click (editor->advancedToggleButton);
    EXPECT_FALSE (editor->advancedPanel.isVisible());
    EXPECT_EQ (editor->advancedToggleButton.getButtonText(), "+");
}

TEST_F (EditorAttachments, HitBoxTogglesTheInfoPanelAndShortcutsButtonTheSetting)
{
    // The hit box opens the info panel and turns on the global mouse closer; its second click at
    // the end must clear both.
    click (editor->panelToggleHitbox);
    EXPECT_TRUE (editor->infoPanel.isVisible());
    EXPECT_TRUE (editor->globalMouseCloserActive);

    // The shortcut setting is an atomic on the processor, not a parameter, so it is read directly
    // before and after each click.
    const bool shortcutsBefore = processor->uiShortcutsEnabled.load();
    click (editor->shortcutsButton);
    EXPECT_NE (processor->uiShortcutsEnabled.load(), shortcutsBefore);
    EXPECT_EQ (editor->shortcutsButton.getToggleState(), !shortcutsBefore);
    click (editor->shortcutsButton);
    EXPECT_EQ (processor->uiShortcutsEnabled.load(), shortcutsBefore);

    click (editor->panelToggleHitbox);
    EXPECT_FALSE (editor->infoPanel.isVisible());
    EXPECT_FALSE (editor->globalMouseCloserActive);
}
