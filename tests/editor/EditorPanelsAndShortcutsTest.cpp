// The info panel's outside-click closing, and the keyboard shortcuts with their command IDs.

#include "editor/InfoKeyListener.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/support/DesktopWindows.h"

using namespace EditorTest;

// Tests three things: how the info panel closes on clicks anywhere on the desktop, how
// InfoKeyListener maps keys to command IDs, and how the info and advanced panels fade in and out.
// Desktop clicks are handed straight to the editor's globalMouseCloser, but the close they trigger
// arrives through the message loop, so tests pump before checking visibility. The fade tests swap
// the panel's clock and call tickAnimations with chosen times, which lets alpha be checked at
// fixed points. Tests that need a real window skip themselves when there are no desktop windows or
// no display.
class PanelsAndShortcuts : public EditorFixture
{
protected:
    /** A mouse-down at pos (in the editor) as the desktop-wide listener reports it. */
    void desktopClickAt (juce::Point<int> pos)
    {
        // mouseAt builds the event at pos in the editor's coordinates, so callers must pass editor
        // coordinates.
        editor->globalMouseCloser.mouseDown (UiTest::mouseAt (*editor, pos.toFloat()));
    }

    juce::Point<int> centreOf (juce::Component& c)
    {
        // Converts the child's centre from its parent's coordinates to the editor's, so that
        // children of the panels are hit where they are drawn.
        return editor->getLocalPoint (c.getParentComponent(), c.getBounds().getCentre());
    }
};

TEST_F (PanelsAndShortcuts, OnlyClicksOutsideThePanelAndItsHitBoxCloseIt)
{
    click (editor->panelToggleHitbox);
    ASSERT_TRUE (editor->infoPanel.isVisible());

    // Inside the panel, and on the hit box: the panel stays (the hit box toggles it itself).
    desktopClickAt (centreOf (editor->infoPanel));
    desktopClickAt (centreOf (editor->panelToggleHitbox));
    pump();
    EXPECT_TRUE (editor->infoPanel.isVisible());

    // While a dialog is open, no click closes it.
    editor->openDialogCount = 1;
    desktopClickAt (centreOf (editor->inputSlider));
    pump();
    EXPECT_TRUE (editor->infoPanel.isVisible());
    editor->openDialogCount = 0;

    // A click on a button elsewhere closes the panel and still does the button's job.
    processor->prepareToPlay (48000.0, 256);
    // The desktop listener sees the click before the button does, as with a real click. Both
    // effects must then hold: the panel closes, the closer is inactive, and slot B plays.
    desktopClickAt (centreOf (editor->slotBButton));
    click (editor->slotBButton);
    pump();
    EXPECT_FALSE (editor->infoPanel.isVisible());
    EXPECT_FALSE (editor->globalMouseCloserActive);
    EXPECT_EQ (editor->activeSlot, 1);
    EXPECT_FALSE (processor->isStateA.load());
}

TEST_F (PanelsAndShortcuts, ACloseMessageArrivingAfterTheHitBoxClosedThePanelDoesNothing)
{
    click (editor->panelToggleHitbox);
    desktopClickAt (centreOf (editor->inputSlider)); // posts the close
    click (editor->panelToggleHitbox); // closes it first
    ASSERT_FALSE (editor->infoPanel.isVisible());

    // The close posted earlier is delivered here, after the panel is already shut.
    pump();
    EXPECT_FALSE (editor->infoPanel.isVisible()) << "the late close must not reopen the panel";
}

struct KeyCase
{
    const char* description;
    juce::KeyPress key;
    int expectedCommand; // 0: not a shortcut
};

class ShortcutKeys : public ::testing::TestWithParam<KeyCase>
{
};

TEST_P (ShortcutKeys, MapToTheirCommands)
{
    // Called through the class name, with no editor, so the whole table runs without a fixture.
    EXPECT_EQ (InfoKeyListener::commandForKey (GetParam().key), GetParam().expectedCommand);
}

using E = TrimbelAudioProcessorEditor;
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
const auto command = juce::ModifierKeys (juce::ModifierKeys::commandModifier);

// Letters map the same with or without Shift, and arrows map only with Shift. Plain arrows,
// Shift+up, x and d all map to 0.
INSTANTIATE_TEST_SUITE_P (Table, ShortcutKeys, ::testing::Values (KeyCase { "i", juce::KeyPress ('i', {}, 'i'), E::toggleAdvancedPanelCommandId }, KeyCase { "I", juce::KeyPress ('I', shift, 'I'), E::toggleAdvancedPanelCommandId }, KeyCase { "a", juce::KeyPress ('a', {}, 'a'), E::switchSlotCommandId }, KeyCase { "Shift+A", juce::KeyPress ('A', shift, 'A'), E::switchSlotCommandId }, KeyCase { "b", juce::KeyPress ('b', {}, 'b'), E::toggleBypassCommandId }, KeyCase { "c with a modifier", juce::KeyPress ('c', command, 'c'), E::copySlotCommandId }, KeyCase { "p", juce::KeyPress ('p', {}, 'p'), E::togglePresetMenuCommandId }, KeyCase { "Shift+right", juce::KeyPress (juce::KeyPress::rightKey, shift, 0), E::nextPresetCommandId }, KeyCase { "Shift+left", juce::KeyPress (juce::KeyPress::leftKey, shift, 0), E::previousPresetCommandId }, KeyCase { "right alone", juce::KeyPress (juce::KeyPress::rightKey), 0 }, KeyCase { "left alone", juce::KeyPress (juce::KeyPress::leftKey), 0 }, KeyCase { "Shift+up", juce::KeyPress (juce::KeyPress::upKey, shift, 0), 0 }, KeyCase { "x", juce::KeyPress ('x', {}, 'x'), 0 }, KeyCase { "d", juce::KeyPress ('d', {}, 'd'), 0 }));

TEST_F (PanelsAndShortcuts, KeysTypedIntoATextFieldAreNotShortcutsInAWindow)
{
    if (!desktopWindowsAvailable())
        GTEST_SKIP() << desktopWindowsSkipReason;

    editor->addToDesktop (0);
    editor->setVisible (true);

    juce::TextEditor field;
    editor->addAndMakeVisible (field);
    field.setBounds (0, 0, 100, 20);
    field.grabKeyboardFocus();

    // Without real focus, keyPressed could not be told that the key came from a text field, so the
    // test cleans up and skips.
    if (juce::Component::getCurrentlyFocusedComponent() != &field)
    {
        editor->removeChildComponent (&field);
        editor->removeFromDesktop();
        GTEST_SKIP() << "keyboard focus is not available without a display";
    }

    const auto slotBefore = editor->activeSlot;
    // Returning false leaves the key to the text field, and the unchanged slot shows that no
    // shortcut ran.
    EXPECT_FALSE (editor->infoKeyListener->keyPressed (juce::KeyPress ('a', {}, 'a'), &field));
    EXPECT_EQ (editor->activeSlot, slotBefore);

    editor->removeChildComponent (&field);
    editor->removeFromDesktop();
}

TEST_F (PanelsAndShortcuts, TheIKeyTogglesTheAdvancedPanelWithThePlusButton)
{
    ASSERT_TRUE (editor->infoKeyListener->keyPressed (juce::KeyPress ('i', {}, 'i'), editor.get()));
    EXPECT_TRUE (editor->advancedPanel.isVisible());
    EXPECT_TRUE (editor->advancedToggleButton.getToggleState());
    EXPECT_EQ (editor->advancedToggleButton.getButtonText(), "-");

    ASSERT_TRUE (editor->infoKeyListener->keyPressed (juce::KeyPress ('I', shift, 'I'), editor.get()));
    EXPECT_FALSE (editor->advancedPanel.isVisible());
    EXPECT_EQ (editor->advancedToggleButton.getButtonText(), "+");
}

struct PanelOpening
{
    const char* name;
    // A pointer to a member, so one test body can reach either panel of the fixture's editor.
    InfoPanel E::*panel;
    void (*toggle) (E&);
};

class PanelFadeIn : public PanelsAndShortcuts,
                    public ::testing::WithParamInterface<PanelOpening>
{
};

TEST_P (PanelFadeIn, EveryOpeningFadesInOver200Ms)
{
    auto& panel = editor.get()->*GetParam().panel;
    // The panel's clock reads now by reference, so moving now moves the panel's time without any
    // waiting.
    juce::uint32 now = 50000;
    panel.clock.source = [&now]
    { return now; };

    for (int opening = 1; opening <= 2; ++opening)
    {
        SCOPED_TRACE (opening);
        GetParam().toggle (*editor);
        ASSERT_TRUE (panel.isVisible());
        EXPECT_LT (panel.getAlpha(), 0.05f) << "the opening starts transparent";

        // Halfway through the 200 ms fade, alpha is expected near 100 / 200 = 0.5, within 0.1.
        editor->tickAnimations (now + 100);
        EXPECT_NEAR (panel.getAlpha(), 0.5f, 0.1f);

        editor->tickAnimations (now + 200);
        EXPECT_EQ (panel.getAlpha(), 1.0f);

        GetParam().toggle (*editor);
        EXPECT_FALSE (panel.isVisible());
        // The second opening starts 1000 ms later, well past the first fade, to check that a
        // repeated opening also starts from transparent.
        now += 1000;
    }
}

INSTANTIATE_TEST_SUITE_P (Panels, PanelFadeIn,
    ::testing::Values (PanelOpening { "info", &E::infoPanel, [] (E& e)
                           { e.toggleInfoPanel(); } },
        PanelOpening { "advanced", &E::advancedPanel, [] (E& e)
            { e.handleCommandMessage (E::toggleAdvancedPanelCommandId); } }),
    [] (const ::testing::TestParamInfo<PanelOpening>& param)
    { return std::string (param.param.name); });

TEST_F (PanelsAndShortcuts, APanelReopenedWhileItFadesOutStaysOpenInAWindow)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "the fade-out runs only in a window on a display";

    editor->addToDesktop (0);
    editor->setVisible (true);

    for (auto* panel : { &editor->infoPanel, &editor->advancedPanel })
    {
        const auto toggle = [this, panel]
        {
            if (panel == &editor->infoPanel)
                editor->toggleInfoPanel();
            else
                editor->handleCommandMessage (E::toggleAdvancedPanelCommandId);
        };

        toggle();
        toggle(); // closing starts a 200 ms fade-out
        // The third toggle reopens the panel while this fade-out is still running.
        ASSERT_TRUE (editor->panelAnimator.isAnimating (panel));
        toggle();

        // Past the end of any fade-out still running (none should be).
        ASSERT_TRUE (pumpUntil ([this, panel]
            { return !editor->panelAnimator.isAnimating (panel); }));
        // Ticking 1000 ms ahead runs any remaining animation to its end, so a fade-out that was
        // left running would show up as a hidden panel or a lowered alpha.
        editor->tickAnimations (juce::Time::getMillisecondCounter() + 1000);
        EXPECT_TRUE (panel->isVisible());
        EXPECT_EQ (panel->getAlpha(), 1.0f);
    }

    editor->removeFromDesktop();
}
