// Where every child sits and which child covers which.

#include "tests/editor/EditorTestSupport.h"
#include "ui/dialogs/DialogOpeners.h"
#include "tests/support/DesktopWindows.h"

using namespace EditorTest;

// Checks the editor's layout against fixed rectangles, the stacking order of its children, and the
// corner rounding of the top-bar buttons, all on the fixture's editor. Bounds are read in each
// child's parent, so children of the two panels are checked in panel coordinates. The stacking
// tests call restoreZOrder, flashButton and resized directly and then compare child indices, where
// a higher index draws in front. One test needs desktop windows and skips itself when they are
// unavailable.
class EditorLayout : public EditorFixture
{
};

TEST_F (EditorLayout, EveryChildSitsAtItsBoundsInItsParent)
{
    // One expected placement: the child must have parent as its parent and bounds in that parent's
    // coordinates, while name labels any failure message.
    struct Case
    {
        const char* name;
        juce::Component* child;
        juce::Component* parent;
        juce::Rectangle<int> bounds;
    };

    auto& e = *editor;
    // Rectangles are x, y, width, height. For example, previous ends at 134 + 34 = 168, where the
    // display starts, and the display ends at 168 + 176 = 344, where next starts, so the three sit
    // edge to edge.
    const Case cases[] {
        { "previous", &e.previousPresetButton, &e, { 134, 15, 34, 34 } },
        { "display", &e.presetDisplayButton, &e, { 168, 15, 176, 34 } },
        { "next", &e.nextPresetButton, &e, { 344, 15, 34, 34 } },
        { "A", &e.slotAButton, &e, { 386, 15, 34, 34 } },
        { "B", &e.slotBButton, &e, { 420, 15, 34, 34 } },
        { "+", &e.advancedToggleButton, &e, { 462, 15, 34, 34 } },
        { "sensitivity", &e.sensitivityKnob, &e, { 150, 112, 80, 80 } },
        { "pedal output", &e.pedalOutputKnob, &e, { 277, 112, 80, 80 } },
        { "divu", &e.divuKnob, &e, { 215, 192, 80, 80 } },
        { "bypass", &e.bypassButton, &e, { 232, 360, 48, 48 } },
        { "led", &e.pedalLed, &e, { 224, 288, 64, 64 } },
        { "input meter", &e.inputMeter, &e, { 64, 176, 8, 176 } },
        { "output meter", &e.outputMeter, &e, { 440, 176, 8, 176 } },
        { "input slider", &e.inputSlider, &e, { 38, 162, 60, 266 } },
        { "output slider", &e.outputSlider, &e, { 414, 162, 60, 266 } },
        { "hit box", &e.panelToggleHitbox, &e, { 16, 0, 128, 64 } },
        { "info panel", &e.infoPanel, &e, { 8, 72, 240, 288 } },
        { "advanced panel", &e.advancedPanel, &e, { 256, 72, 240, 344 } },
        { "dim", &e.bypassDimOverlay, &e, { 0, 64, 512, 464 } },
        { "manual", &e.manualButton, &e.infoPanel, { 56, 152, 128, 32 } },
        { "website", &e.websiteButton, &e.infoPanel, { 56, 192, 128, 32 } },
        { "shortcuts", &e.shortcutsButton, &e.infoPanel, { 56, 232, 128, 32 } },
        { "channel", &e.channelModeButton, &e.advancedPanel, { 56, 24, 128, 32 } },
        { "limiter", &e.limiterModeButton, &e.advancedPanel, { 56, 64, 128, 32 } },
        { "phase", &e.phaseButton, &e.advancedPanel, { 56, 104, 60, 32 } },
        { "delay", &e.delayControl, &e.advancedPanel, { 124, 104, 60, 32 } },
        { "filters", &e.filterPlacementButton, &e.advancedPanel, { 56, 144, 128, 32 } },
        { "hpf", &e.hpfKnob, &e.advancedPanel, { 16, 200, 64, 64 } },
        { "mix", &e.mixKnob, &e.advancedPanel, { 88, 200, 64, 64 } },
        { "lpf", &e.lpfKnob, &e.advancedPanel, { 160, 200, 64, 64 } },
        { "hpf text", &e.hpfValueOverlay, &e.advancedPanel, { 16, 272, 64, 16 } },
        { "mix text", &e.mixValueOverlay, &e.advancedPanel, { 88, 272, 64, 16 } },
        { "lpf text", &e.lpfValueOverlay, &e.advancedPanel, { 160, 272, 64, 16 } },
        { "version", &e.versionLabel, &e.advancedPanel, { 16, 304, 208, 16 } },
    };

    for (const auto& c : cases)
    {
        // The parent is checked first, because a rectangle only means something in the right
        // parent's coordinates.
        EXPECT_EQ (c.child->getParentComponent(), c.parent) << c.name;
        EXPECT_EQ (c.child->getBounds(), c.bounds) << c.name;
    }

    // Each gain slider's track spans exactly its meter, so the thumb travels along the meter.
    for (auto [slider, meter] : { std::pair { &e.inputSlider, &e.inputMeter }, std::pair { &e.outputSlider, &e.outputMeter } })
    {
        // The track comes in the slider's own coordinates, and adding the slider's position moves
        // it into the editor's, where the meter's bounds are. For the input pair the meter's top
        // is 176 and the slider sits at y 162, so the track must start 14 pixels into the slider.
        // Its centre must land on the meter's centre at x 68, which is 64 + 8 / 2.
        const auto track = slider->getGeometry().track + slider->getPosition();
        EXPECT_EQ (track.getY(), meter->getY());
        EXPECT_EQ (track.getBottom(), meter->getBottom());
        EXPECT_EQ (track.getCentreX(), meter->getBounds().getCentreX());
    }
}

TEST_F (EditorLayout, StackingOrderKeepsPanelsTopBarFlashesAndMenusAbovePedalAndDim)
{
    auto& e = *editor;

    // Back to front, as restoreZOrder leaves them.
    const std::vector<std::pair<const char*, juce::Component*>> order {
        { "sensitivity", &e.sensitivityKnob },
        { "divu", &e.divuKnob },
        { "input meter", &e.inputMeter },
        { "input slider", &e.inputSlider },
        { "output meter", &e.outputMeter },
        { "output slider", &e.outputSlider },
        { "led", &e.pedalLed },
        { "bypass", &e.bypassButton },
        { "hit box", &e.panelToggleHitbox },
        { "dim", &e.bypassDimOverlay },
        { "info panel", &e.infoPanel },
        { "advanced panel", &e.advancedPanel },
        { "previous", &e.previousPresetButton },
        { "next", &e.nextPresetButton },
        { "display", &e.presetDisplayButton },
        { "A", &e.slotAButton },
        { "B", &e.slotBButton },
        { "+", &e.advancedToggleButton },
        { "preset flash", &e.presetFlashOverlay },
        { "button flash", &e.buttonFlashOverlay },
    };

    // Requires strictly rising child indices down the list, so each entry draws in front of the
    // one before it. Children that are not listed may sit anywhere in between.
    auto check = [&] (const char* when)
    {
        int previous = -1;

        for (const auto& [name, child] : order)
        {
            const int index = e.getIndexOfChildComponent (child);
            EXPECT_GT (index, previous) << name << " " << when;
            previous = index;
        }

        // Each slider must sit exactly one index above its meter, with nothing stacked between the
        // two.
        EXPECT_EQ (e.getIndexOfChildComponent (&e.inputMeter) + 1, e.getIndexOfChildComponent (&e.inputSlider)) << when;
        EXPECT_EQ (e.getIndexOfChildComponent (&e.outputMeter) + 1, e.getIndexOfChildComponent (&e.outputSlider)) << when;
    };

    check ("after construction");

    // Showing panels and bypassing must not change the order.
    click (e.advancedToggleButton);
    click (e.panelToggleHitbox);
    // The timer tick and resized are called by hand to give the editor the chances to react and
    // re-stack that a running message loop would give it.
    setParameter ("bypassOn", 1.0f);
    e.timerCallback();
    e.resized();
    check ("with panels open and bypassed");

    // While isShuttingDown is set, restoreZOrder must leave the deliberately misplaced dim overlay
    // where it is. The flag is cleared again afterwards.
    e.isShuttingDown = true;
    e.bypassDimOverlay.toBack();
    const int dimIndex = e.getIndexOfChildComponent (&e.bypassDimOverlay);
    e.restoreZOrder();
    EXPECT_EQ (e.getIndexOfChildComponent (&e.bypassDimOverlay), dimIndex) << "no reordering while shutting down";
    e.isShuttingDown = false;
}

TEST_F (EditorLayout, EmbeddedDialogFillsTheWindowAboveEverything)
{
    auto& e = *editor;
    // After the move, openDialogs owns the host, and dialog keeps a raw pointer to it for the
    // checks.
    auto host = std::make_unique<juce::Component>();
    auto* dialog = host.get();
    e.addAndMakeVisible (*dialog);
    e.openDialogs.push_back (std::move (host));
    // The count and topDialog are set by hand, so that restoreZOrder treats this plain component
    // as the top dialog.
    e.openDialogCount = 1;
    e.topDialog = dialog;

    e.restoreZOrder();
    // The dialog is stretched over the editor's whole local area and given the last child index,
    // so it draws in front of every other child.
    EXPECT_EQ (dialog->getBounds(), e.getLocalBounds());
    EXPECT_EQ (e.getIndexOfChildComponent (dialog), e.getNumChildComponents() - 1);

    // A flash after the dialog opened stays below it.
    e.flashButton (e.slotAButton, 0.4f);
    EXPECT_EQ (e.getIndexOfChildComponent (dialog), e.getNumChildComponents() - 1);
    // The editor's destructor removes and deletes the host.
}

TEST_F (EditorLayout, TopBarReadsAsTwoPills)
{
    auto& e = *editor;
    // The display has no rounding of its own, so previous, display and next read as one pill that
    // is rounded only at its outer ends. A, B and + are checked as the second pill.
    EXPECT_EQ (e.presetDisplayButton.cornerRadius, 0.0f);
    EXPECT_FALSE (e.presetDisplayButton.roundTopLeft || e.presetDisplayButton.roundBottomRight);
    EXPECT_TRUE (e.previousPresetButton.roundTopLeft && e.previousPresetButton.roundBottomLeft);
    EXPECT_FALSE (e.previousPresetButton.roundTopRight || e.previousPresetButton.roundBottomRight);
    EXPECT_TRUE (e.nextPresetButton.roundTopRight && e.nextPresetButton.roundBottomRight);
    EXPECT_FALSE (e.nextPresetButton.roundTopLeft || e.nextPresetButton.roundBottomLeft);
    EXPECT_TRUE (e.slotAButton.roundTopLeft && !e.slotAButton.roundTopRight);
    EXPECT_TRUE (e.slotBButton.roundBottomRight && !e.slotBButton.roundBottomLeft);
    EXPECT_TRUE (e.advancedToggleButton.roundTopLeft && e.advancedToggleButton.roundBottomRight);
}

TEST_F (EditorLayout, OpenMenuStaysBetweenTheFlashesAndTheTopDialog)
{
    if (!desktopWindowsAvailable())
        GTEST_SKIP() << desktopWindowsSkipReason;

    auto& e = *editor;
    e.addToDesktop (0);
    e.setVisible (true);

    // The confirm dialog opens before the state menu, so the menu is created while a dialog is
    // already on top.
    showConfirm (&e, "Delete Preset", "Delete it?", "Delete", "Cancel", [] (int) {});
    e.showStateMenu (0, e.slotAButton);
    auto* box = e.stateMenuBox.getComponent();
    ASSERT_NE (box, nullptr);
    ASSERT_NE (e.topDialog, nullptr);

    // Flashes on the top bar, then the next re-stacking.
    e.flashSlotButton (1);
    e.flashButton (e.presetDisplayButton, 0.4f);
    e.presetFlashOverlay.toFront (false);
    e.resized();

    const auto index = [&e] (juce::Component* child)
    { return e.getIndexOfChildComponent (child); };
    EXPECT_GT (index (box), index (&e.presetFlashOverlay));
    EXPECT_GT (index (box), index (&e.buttonFlashOverlay));
    // The dialog must keep the last index, above the menu.
    EXPECT_EQ (index (e.topDialog), e.getNumChildComponents() - 1) << "the dialog covers the menu";

    e.closeStateMenu();
    e.removeFromDesktop();
}
