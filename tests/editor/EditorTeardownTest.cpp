// Closing the window at any moment leaves nothing behind in the processor or the host.

#include "editor/InfoKeyListener.h"
#include "tests/editor/EditorTestSupport.h"

#include "tests/ui/UiTestSupport.h"
#include "ui/dialogs/DialogOpeners.h"
#include "tests/support/DesktopWindows.h"

#include <cstring>
#include <new>

using namespace EditorTest;

namespace
{
    /** Memory for one editor that is filled with garbage once the editor is destroyed, so any
        listener or callback left pointing at it crashes instead of silently reading stale data. */
    class PoisonedEditorMemory
    {
    public:
        PoisonedEditorMemory()
            : memory (::operator new (sizeof (TrimbelAudioProcessorEditor), std::align_val_t { alignof (TrimbelAudioProcessorEditor) }))
        {
        }

        ~PoisonedEditorMemory()
        {
            ::operator delete (memory, std::align_val_t { alignof (TrimbelAudioProcessorEditor) });
        }

        TrimbelAudioProcessorEditor* create (TrimbelAudioProcessor& processor)
        {
            return new (memory) TrimbelAudioProcessorEditor (processor);
        }

        void destroyAndPoison (TrimbelAudioProcessor& processor, TrimbelAudioProcessorEditor* editor)
        {
            processor.editorBeingDeleted (editor);
            editor->~TrimbelAudioProcessorEditor();
            std::memset (memory, 0xA5, sizeof (TrimbelAudioProcessorEditor));
        }

    private:
        void* memory;
    };

    void moveEveryParameter (juce::AudioProcessor& processor, float normalised)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (normalised);
    }
} // namespace

class EditorTeardown : public EditorFixture
{
};

TEST_F (EditorTeardown, NoListenerOrCallbackOutlivesTheEditor)
{
    destroyEditor();
    PoisonedEditorMemory memory;

    for (int round = 0; round < 4; ++round)
    {
        auto* e = memory.create (*processor);

        // Leave every kind of registration and pending work behind: panels open (global mouse
        // listener), a flash, a posted channel-label refresh and a pending change message.
        click (e->panelToggleHitbox);
        click (e->advancedToggleButton);
        e->advancedPanel.setVisible (true);
        click (e->channelModeButton);
        click (e->limiterModeButton);
        e->flashSlotButton (-1);
        moveEveryParameter (*processor, round % 2 == 0 ? 0.25f : 0.75f);
        processor->postStateChange();

        memory.destroyAndPoison (*processor, e);

        // Every path into a stale editor: parameter listeners (attachments), the change
        // broadcaster, posted messages and timers.
        moveEveryParameter (*processor, round % 2 == 0 ? 0.75f : 0.25f);
        processor->postStateChange();
        pump (60);
    }

    SUCCEED();
}

TEST_F (EditorTeardown, ClosingWithEveryPopupAndDialogOpenLeavesNothingBehind)
{
    if (!desktopWindowsAvailable())
        GTEST_SKIP() << desktopWindowsSkipReason;

    destroyEditor();
    PoisonedEditorMemory memory;

    // The preset popup and the state menu close each other, so the rounds take turns; one round
    // closes the state menu just before the window goes, while its fade and delayed dismissal run.
    enum class Popup
    {
        presetPopup,
        stateMenu,
        stateMenuClosing
    };

    for (const auto popup : { Popup::presetPopup, Popup::stateMenu, Popup::stateMenuClosing })
    {
        auto* e = memory.create (*processor);
        e->addToDesktop (0);
        e->setVisible (true);

        click (e->panelToggleHitbox);
        click (e->advancedToggleButton);
        e->flashSlotButton (0);

        showConfirm (e, "Delete Preset", "Delete it?", "Delete", "Cancel", [] (int) {});
        showPresetNameDialog (e, "Save Preset", "Name:", "My Preset", [] (int, const juce::String&) {});
        ASSERT_EQ (e->openDialogCount, 2);

        if (popup == Popup::presetPopup)
        {
            e->showPresetMenu();
            ASSERT_NE (e->presetMenuBox, nullptr);
        }
        else
        {
            e->showStateMenu (0, e->slotAButton);
            ASSERT_NE (e->stateMenuBox, nullptr);

            if (popup == Popup::stateMenuClosing)
                e->closeStateMenu();
        }

        pump (5);
        const int childrenOfEditor = e->getNumChildComponents();
        EXPECT_GT (childrenOfEditor, 0);

        memory.destroyAndPoison (*processor, e);

        moveEveryParameter (*processor, 0.8f);
        processor->postStateChange();
        pump (250);
        moveEveryParameter (*processor, 0.2f);
        pump (20);

        EXPECT_TRUE (pumpUntil ([]
            { return juce::Component::getCurrentlyModalComponent() == nullptr; }))
            << "a call-out box outlived the window";
    }
}

TEST_F (EditorTeardown, ClosingWhileTheStateMenuFadesOutDismissesItWithTheWindow)
{
    if (!desktopWindowsAvailable())
        GTEST_SKIP() << desktopWindowsSkipReason;

    editor->addToDesktop (0);
    editor->setVisible (true);
    editor->showStateMenu (0, editor->slotAButton);
    const juce::Component::SafePointer<juce::CallOutBox> box (dynamic_cast<juce::CallOutBox*> (editor->stateMenuBox.getComponent()));
    ASSERT_NE (box, nullptr);
    const auto calloutLook = editor->calloutLookAndFeel;

    // Closed, the menu fades out; the box is dismissed (and drops the window's look) when the
    // fade ends.
    editor->closeStateMenu();
    ASSERT_EQ (&box->getLookAndFeel(), calloutLook.get());

    editor->removeFromDesktop();
    destroyEditor();

    // The window's teardown dismissed it at once: no timer is left to do it once the window, or
    // the module that holds the call's code, is gone.
    EXPECT_NE (&box->getLookAndFeel(), calloutLook.get()) << "the dismissal still waits for its timer";
    EXPECT_TRUE (pumpUntil ([&box]
        { return box == nullptr; }));
}

TEST_F (EditorTeardown, ClosingDuringDragsLeavesNoGestureOpen)
{
    GestureCounter gestures (*processor);

    // A drag on a pedal knob, a gain slider and a small knob, and on the phase delay field.
    for (juce::Slider* slider : std::initializer_list<juce::Slider*> { &editor->sensitivityKnob, &editor->inputSlider, &editor->mixKnob })
    {
        auto& component = static_cast<juce::Component&> (*slider);
        component.mouseDown (UiTest::mouseAt (*slider, { 30.0f, 30.0f }));
        component.mouseDrag (UiTest::mouseAt (*slider, { 30.0f, 10.0f }, UiTest::leftButton(), 1, { 30.0f, 30.0f }, true));
    }

    editor->delayControl.mouseDown (UiTest::mouseAt (editor->delayControl, { 20.0f, 15.0f }));
    editor->delayControl.mouseDrag (UiTest::mouseAt (editor->delayControl, { 20.0f, 5.0f }, UiTest::leftButton(), 1, { 20.0f, 15.0f }, true));

    EXPECT_GE (gestures.openGestures(), 3) << "the drags should have opened gestures";

    destroyEditor();

    for (const auto& [id, open] : gestures.openByParameter())
        EXPECT_EQ (open, 0) << id;
}

TEST_F (EditorTeardown, ProcessorChangesAfterCloseReachNoEditor)
{
    if (!desktopWindowsAvailable())
        GTEST_SKIP() << desktopWindowsSkipReason;

    // Two windows on one processor in a row: the second one still gets the change messages.
    destroyEditor();
    createEditor();
    editor->addToDesktop (0);
    editor->setVisible (true);

    processor->setSlotPresetNames ("User/Snare", "User/Snare");
    processor->postStateChange();
    EXPECT_TRUE (pumpUntil ([this]
        { return editor->cachedSlotPresetNames[0] == "User/Snare"; }));

    editor->removeFromDesktop();
}

TEST_F (EditorTeardown, ShortcutKeysActOnlyWhileEnabled)
{
    auto* listener = editor->infoKeyListener.get();
    ASSERT_NE (listener, nullptr);

    const auto bypassBefore = plainValue ("bypassOn");
    processor->uiShortcutsEnabled.store (false);
    EXPECT_FALSE (listener->keyPressed (juce::KeyPress ('b', {}, 'b'), editor.get()));
    EXPECT_EQ (plainValue ("bypassOn"), bypassBefore);

    processor->uiShortcutsEnabled.store (true);
    EXPECT_TRUE (listener->keyPressed (juce::KeyPress ('b', {}, 'b'), editor.get()));
    EXPECT_NE (plainValue ("bypassOn"), bypassBefore);

    EXPECT_TRUE (listener->keyPressed (juce::KeyPress ('I', juce::ModifierKeys::shiftModifier, 'I'), editor.get()));
    EXPECT_TRUE (editor->advancedPanel.isVisible());

    EXPECT_FALSE (listener->keyPressed (juce::KeyPress (juce::KeyPress::rightKey), editor.get())) << "arrows need Shift";
    EXPECT_FALSE (listener->keyPressed (juce::KeyPress ('x', {}, 'x'), editor.get()));
}

TEST_F (EditorTeardown, TwoInstancesShareTheCalloutLookAndFeelAndCloseIndependently)
{
    auto otherProcessor = std::make_unique<TrimbelAudioProcessor>();
    std::unique_ptr<TrimbelAudioProcessorEditor> other (
        dynamic_cast<TrimbelAudioProcessorEditor*> (otherProcessor->createEditorIfNeeded()));
    ASSERT_NE (other, nullptr);

    EXPECT_EQ (other->calloutLookAndFeel.get(), editor->calloutLookAndFeel.get());
    const auto shared = editor->calloutLookAndFeel;

    destroyEditor();
    EXPECT_EQ (other->calloutLookAndFeel.get(), shared.get()) << "closing one window keeps the other's look";

    // The remaining window still works against its own processor.
    click (other->limiterModeButton);
    auto* limiter = otherProcessor->apvts.getParameter ("limiterButton");
    const juce::StringArray modeTexts { "OFF", "SAFE", "AGGRO" };
    EXPECT_EQ (other->limiterModeButton.getButtonText(), modeTexts[juce::roundToInt (limiter->convertFrom0to1 (limiter->getValue()))]);

    otherProcessor->editorBeingDeleted (other.get());
    other.reset();
    otherProcessor.reset();
}
