// The A/B state menu and the state clipboard shared by every window of the process: the menu's
// items, the slot copies, copy and paste between two plug-in instances, reset, and closing.

#include "support/ImageProbes.h"
#include "editor/StateClipboard.h"
#include "editor/ZelStateMenu.h"
#include "engine/state/SlotBlob.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/support/DesktopWindows.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace EditorTest;

namespace
{
    // Converts the plain value to the parameter's 0 to 1 range and sets it with host notification.
    // An unknown id fails the test and returns at once.
    void setPlain (TrimbelAudioProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Reads the normalised value the parameter holds now and converts it back to plain units.
    // There is no null check, so the id must exist.
    float livePlain (TrimbelAudioProcessor& processor, const char* id)
    {
        auto* parameter = processor.apvts.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    // Builds a tree of the given type holding a single PARAM child that sets inputGain to 3.0, and
    // serialises it with SlotBlob. Tests can then change only the root type to make a blob
    // pastable or not.
    juce::MemoryBlock blobOfTreeType (const char* type)
    {
        juce::ValueTree tree (type);
        tree.appendChild (juce::ValueTree ("PARAM").setProperty ("id", "inputGain", nullptr).setProperty ("value", 3.0f, nullptr), nullptr);
        return SlotBlob::fromTree (tree);
    }

    // Copies the blob's bytes and the name into the clipboard content and leaves its baseline
    // empty. The store goes to the clipboard that every window in the process shares.
    void putOnClipboard (const juce::MemoryBlock& blob, const juce::String& name = {})
    {
        StateClipboardContent content;
        content.data.replaceAll (blob.getData(), blob.getSize());
        content.presetName = name;
        getStateClipboard().store (content);
    }

    // A mouse event 5 pixels into the component with the right button held, used for both the
    // press and the release.
    juce::MouseEvent rightClickOn (juce::Component& component)
    {
        return UiTest::mouseAt (component, { 5.0f, 5.0f }, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    }

    /** A second plug-in instance with its own window, shown like the first. */
    struct Instance
    {
        // The processor is prepared before its editor is made. The editor is then put on the
        // desktop and shown, so its menu box stays open like the fixture's.
        Instance()
            : processor (std::make_unique<TrimbelAudioProcessor>())
        {
            processor->prepareToPlay (48000.0, 256);
            editor.reset (dynamic_cast<TrimbelAudioProcessorEditor*> (processor->createEditorIfNeeded()));
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        // Tears down in reverse order. The processor is told the editor is going before the editor
        // is destroyed, so it drops its pointer to it, and only then are the processor's resources
        // released.
        ~Instance()
        {
            editor->removeFromDesktop();
            processor->editorBeingDeleted (editor.get());
            editor.reset();
            processor->releaseResources();
        }

        std::unique_ptr<TrimbelAudioProcessor> processor;
        std::unique_ptr<TrimbelAudioProcessorEditor> editor;
    };
} // namespace

class StateMenu : public EditorFixture
{
protected:
    void SetUp() override
    {
        // The whole suite needs desktop windows and is skipped without them.
        if (!desktopWindowsAvailable())
            GTEST_SKIP() << desktopWindowsSkipReason;

        // The shared clipboard is emptied before the editor is made, so nothing left by an earlier
        // test can enable Paste.
        getStateClipboard().clear();
        EditorFixture::SetUp();
        processor->prepareToPlay (48000.0, 256);
        show();
    }

    void TearDown() override
    {
        // A test may already have taken the window off the desktop or destroyed it, hence both
        // checks.
        if (editor != nullptr && editor->isOnDesktop())
            editor->removeFromDesktop();

        EditorFixture::TearDown(); // also dismisses a menu still fading out
        getStateClipboard().clear();
    }

    // The modal box stays open only while the window is showing; headless, a desktop
    // component counts as showing.
    void show()
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    // Yields null when no box is held or the held component is not a CallOutBox.
    static juce::CallOutBox* boxOf (TrimbelAudioProcessorEditor& e)
    {
        return dynamic_cast<juce::CallOutBox*> (e.stateMenuBox.getComponent());
    }

    // Searches only the box's direct children and returns the first state menu it finds, or null.
    static ZelStateMenu* menuOf (TrimbelAudioProcessorEditor& e)
    {
        if (auto* box = boxOf (e))
            for (auto* child : box->getChildren())
                if (auto* menu = dynamic_cast<ZelStateMenu*> (child))
                    return menu;

        return nullptr;
    }

    // Right-clicks the A or B button of the given editor, or of the fixture's editor when none is
    // given. It throws instead of using an ASSERT macro because the function returns a reference,
    // and gtest's ASSERT macros only work in functions that return void.
    ZelStateMenu& openMenu (int slot, TrimbelAudioProcessorEditor* e = nullptr)
    {
        auto& target = e != nullptr ? *e : *editor;
        auto& button = slot == 0 ? target.slotAButton : target.slotBButton;
        button.mouseDown (rightClickOn (button));
        button.mouseUp (rightClickOn (button));
        auto* menu = menuOf (target);

        if (menu == nullptr)
            throw std::runtime_error ("no state menu opened");

        return *menu;
    }

    void clearFlash()
    {
        editor->buttonFlashOverlay.setVisible (false);
    }

    // True only while the flash is visible and lies exactly over the given button.
    bool flashedOver (const BarButton& button) const
    {
        return editor->buttonFlashOverlay.isVisible() && editor->buttonFlashOverlay.getBounds() == button.getBounds();
    }
};

//==================================================================================================
// The items, their labels and enabled states, for each slot and each kind of clipboard content.

struct MenuCase
{
    const char* description;
    int slot;
    // Selects how the clipboard is filled before the menu opens; see the switch in the test below.
    int clipboard; // 0 empty, 1 a state of this plug-in, 2 another tree type, 3 not binary XML, 4 too large
    const char* copyLabel;
    bool pasteEnabled;
};

class StateMenuItems : public StateMenu,
                       public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P (StateMenuItems, ShowTheSlotCopyAndEnablePasteOnlyForAPastableState)
{
    const auto& c = GetParam();

    // Fills the clipboard for the case. Code 1 uses the editor's own copy of slot A, so it is the
    // one pastable content.
    switch (c.clipboard)
    {
        case 1:
            ASSERT_TRUE (editor->copySlotStateToClipboard (0));
            break;
        case 2:
            putOnClipboard (blobOfTreeType ("OtherPluginParams"));
            break;
        case 3:
            // The text is exactly 18 characters long, so the block holds it without a terminator.
            putOnClipboard (juce::MemoryBlock ("not a state at all", 18));
            break;
        case 4:
        {
            auto blob = blobOfTreeType ("TRIMBELParamsV1");
            // Grows a well-formed blob to one byte over the slot limit; the new bytes are
            // zero-filled.
            blob.setSize (SlotBlob::maxBytes + 1, true);
            putOnClipboard (blob);
            break;
        }
        default:
            break;
    }

    auto& menu = openMenu (c.slot);

    // Parallel arrays, one entry per item from top to bottom. Only Paste's enabled state and the
    // copy label depend on the case.
    const BarButton* items[] { &menu.copyItem, &menu.copyStateItem, &menu.pasteItem, &menu.resetItem };
    const char* labels[] { c.copyLabel, "Copy state", "Paste state", "Reset to default" };
    const bool enabled[] { true, true, c.pasteEnabled, true };

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (labels[i]);
        EXPECT_EQ (items[i]->getButtonText(), labels[i]);
        EXPECT_EQ (items[i]->isEnabled(), enabled[i]);
        // Items are stacked 32 pixels apart in a 160-pixel column, so Paste (i = 2) sits at (0,
        // 64), and four items give a menu 128 tall.
        EXPECT_EQ (items[i]->getBounds(), juce::Rectangle<int> (0, 32 * i, 160, 32));
        EXPECT_TRUE (items[i]->isVisible());
    }

    EXPECT_EQ (menu.getWidth(), 160);
    EXPECT_EQ (menu.getHeight(), 128);
}

// Covers both slots with an empty clipboard and with a copied state, and each kind of unpastable
// content once.
INSTANTIATE_TEST_SUITE_P (Table, StateMenuItems, ::testing::Values (MenuCase { "A, empty clipboard", 0, 0, "Copy A to B", false }, MenuCase { "B, empty clipboard", 1, 0, "Copy B to A", false }, MenuCase { "A, copied state", 0, 1, "Copy A to B", true }, MenuCase { "B, copied state", 1, 1, "Copy B to A", true }, MenuCase { "A, another plug-in's tree", 0, 2, "Copy A to B", false }, MenuCase { "B, not binary XML", 1, 3, "Copy B to A", false }, MenuCase { "A, larger than a slot may be", 0, 4, "Copy A to B", false }));

TEST_F (StateMenu, OnlyTheOuterCornersOfTheMenuAreRound)
{
    auto& menu = openMenu (0);
    // Only the top corners of the first item and the bottom corners of the last item are round, so
    // the column reads as one rounded box.
    struct Corners
    {
        const BarButton& item;
        bool tl, tr, br, bl;
    };

    for (const auto& c : { Corners { menu.copyItem, true, true, false, false },
             Corners { menu.copyStateItem, false, false, false, false },
             Corners { menu.pasteItem, false, false, false, false },
             Corners { menu.resetItem, false, false, true, true } })
    {
        SCOPED_TRACE (c.item.getButtonText());
        EXPECT_EQ (c.item.roundTopLeft, c.tl);
        EXPECT_EQ (c.item.roundTopRight, c.tr);
        EXPECT_EQ (c.item.roundBottomRight, c.br);
        EXPECT_EQ (c.item.roundBottomLeft, c.bl);
        EXPECT_EQ (c.item.cornerRadius, 12.0f);
        EXPECT_TRUE (c.item.alwaysLightText);
    }
}

//==================================================================================================
// Opening and closing.

TEST_F (StateMenu, ARightClickOpensTheMenuUnderTheButtonWithoutSwitchingTheSlot)
{
    // The menu is opened on B while A is live; the right click must leave both the editor and the
    // processor on A.
    ASSERT_EQ (editor->activeSlot, 0);
    auto& menu = openMenu (1);
    auto* box = boxOf (*editor);
    ASSERT_NE (box, nullptr);

    EXPECT_EQ (menu.copyItem.getButtonText(), "Copy B to A");
    EXPECT_EQ (editor->activeSlot, 0) << "a right click must not click B";
    EXPECT_TRUE (processor->isStateA.load());
    // With false the box need not be the foremost modal component, only modal at some level.
    EXPECT_TRUE (box->isCurrentlyModal (false));
    EXPECT_EQ (&box->getLookAndFeel(), editor->calloutLookAndFeel.get());
    EXPECT_EQ (box->getParentComponent(), editor.get());

    // Still open after the framework's foreground checks would have closed it.
    pump (450);
    // After pumping the message loop, the same box must still be held and visible.
    EXPECT_EQ (boxOf (*editor), box);
    EXPECT_TRUE (box->isVisible());

    // The menu hangs 4 pixels under the button, also after the box's later layouts; B sits
    // near the window's edge, so the box is pushed inside the window.
    const auto menuBounds = editor->getLocalArea (&menu, menu.getLocalBounds());
    EXPECT_EQ (menuBounds.getY(), editor->slotBButton.getBottom() + 4);
    EXPECT_TRUE (editor->getLocalBounds().contains (box->getBounds()));

    // A's menu has room to be centred under A.
    auto& menuA = openMenu (0);
    const auto boundsA = editor->getLocalArea (&menuA, menuA.getLocalBounds());
    EXPECT_EQ (boundsA.getY(), editor->slotAButton.getBottom() + 4);
    // Allows one pixel for rounding when the box is centred.
    EXPECT_NEAR (boundsA.getCentreX(), editor->slotAButton.getBounds().getCentreX(), 1);
}

TEST_F (StateMenu, OpeningTheOtherSlotsMenuClosesTheFirst)
{
    openMenu (0);
    // The SafePointer turns null once the box is deleted, which is the only way to watch a
    // deletion that happens later.
    juce::Component::SafePointer<juce::CallOutBox> first (boxOf (*editor));

    auto& second = openMenu (1);
    EXPECT_EQ (second.copyItem.getButtonText(), "Copy B to A");
    EXPECT_NE (boxOf (*editor), first.getComponent());

    // Deleting the dismissed box happens through the message loop, so the loop is pumped until the
    // pointer clears.
    EXPECT_TRUE (pumpUntil ([&first]
        { return first == nullptr; }))
        << "the first box is dismissed and deleted";
    EXPECT_NE (boxOf (*editor), nullptr);
}

TEST_F (StateMenu, AClickOutsideTheMenuClosesIt)
{
    openMenu (0);
    juce::Component::SafePointer<juce::CallOutBox> box (boxOf (*editor));
    // Simulates input outside the modal box, which dismisses it. The editor's handle to it must
    // also end up empty.
    box->inputAttemptWhenModal();
    EXPECT_TRUE (pumpUntil ([&box]
        { return box == nullptr; }));
    EXPECT_EQ (editor->stateMenuBox.getComponent(), nullptr);
}

TEST_F (StateMenu, AnOpenDialogStaysAboveTheMenu)
{
    auto dialog = std::make_unique<juce::Component>();
    editor->addAndMakeVisible (*dialog);
    editor->topDialog = dialog.get();
    editor->openDialogCount = 1;

    openMenu (0);
    auto* box = boxOf (*editor);
    ASSERT_NE (box, nullptr);
    // A higher child index is drawn in front, so the dialog must sit after the box.
    EXPECT_GT (editor->getIndexOfChildComponent (dialog.get()), editor->getIndexOfChildComponent (box));

    // The editor's fields are reset and the child removed before the unique_ptr deletes the dialog
    // at the end of the test.
    editor->openDialogCount = 0;
    editor->topDialog = nullptr;
    editor->removeChildComponent (dialog.get());
}

TEST_F (StateMenu, ClosingTheWindowWithTheMenuOpenLeavesNothingBehind)
{
    // A state is copied first so the Paste item is enabled and the late click below would really
    // paste.
    ASSERT_TRUE (editor->copySlotStateToClipboard (0));
    auto& menu = openMenu (1);
    juce::Component::SafePointer<juce::CallOutBox> box (boxOf (*editor));
    juce::Component::SafePointer<ZelStateMenu> safeMenu (&menu);
    // Records B's dirty flag, which must be the same after the late click.
    const auto nameB = processor->slotDirty[1].load();

    // The window leaves the desktop and is destroyed while its menu may still exist for a moment.
    editor->removeFromDesktop();
    destroyEditor();

    // An item clicked in the moment before the box goes must not reach the dead window.
    if (safeMenu != nullptr)
        click (safeMenu->pasteItem);

    // Both the box and the menu must go away. The processor's flag for B must be unchanged,
    // showing that no paste reached it.
    EXPECT_TRUE (pumpUntil ([&box, &safeMenu]
        { return box == nullptr && safeMenu == nullptr; }));
    EXPECT_EQ (processor->slotDirty[1].load(), nameB);

    // Creating a new window on the same processor must still work.
    createEditor(); // the processor still serves a new window
    EXPECT_NE (editor, nullptr);
}

//==================================================================================================
// The slot operations behind the items.

struct CopyCase
{
    int from;
    int activeSlot;
};

class StateMenuCopy : public StateMenu,
                      public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P (StateMenuCopy, CopiesTheSlotOntoTheOtherAndRefreshesItsName)
{
    // The four cases pair each source slot with each live slot.
    const auto [from, active] = GetParam();
    const int to = 1 - from;

    // Give the source slot its own values and name, whichever slot is live.
    if (from != editor->activeSlot)
        editor->selectSlot (from);

    setPlain (*processor, "inputGain", 4.5f);
    setPlain (*processor, "hpfHz", 120.0f);
    processor->setSlotPresetName (from, "User/Vocal");
    editor->selectSlot (active);
    clearFlash();

    auto& menu = openMenu (from);
    click (menu.copyItem);

    EXPECT_FLOAT_EQ (storedSlotValue (*processor, to, "inputGain"), 4.5f);
    // The cutoff is compared with a tolerance of 0.5 instead of exactly.
    EXPECT_NEAR (storedSlotValue (*processor, to, "hpfHz"), 120.0f, 0.5f);
    EXPECT_EQ (editor->cachedSlotPresetNames[to], "User/Vocal");
    EXPECT_TRUE (flashedOver (to == 0 ? editor->slotAButton : editor->slotBButton));
    EXPECT_EQ (editor->buttonFlashOverlay.repeatsLeft, 2);

    // The source was edited after its baseline: the copy carries the dirty mark along.
    EXPECT_TRUE (processor->slotDirty[to].load());
    EXPECT_TRUE (editor->mirroredSlotDirty[to]);

    // When the target is live, its values reach the parameters at once, and the display shows the
    // copied name's last segment with " * " for the dirty mark.
    if (to == editor->activeSlot)
    {
        EXPECT_FLOAT_EQ (livePlain (*processor, "inputGain"), 4.5f);
        EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Vocal * ");
    }

    EXPECT_EQ (editor->stateMenuBox.getComponent(), nullptr) << "the item closes the menu";
}

INSTANTIATE_TEST_SUITE_P (Directions, StateMenuCopy, ::testing::Values (CopyCase { 0, 0 }, CopyCase { 0, 1 }, CopyCase { 1, 1 }, CopyCase { 1, 0 }));

TEST_F (StateMenu, AFailingCopyNeitherFlashesNorRefreshesButClosesTheMenu)
{
    // A processor that never played has no stored state for the slot that is not live.
    destroyEditor();
    // The old window is destroyed before the processor is replaced, and the new processor is never
    // prepared.
    processor = std::make_unique<TrimbelAudioProcessor>();
    createEditor();
    show();
    clearFlash();

    // A's name is kept so the test can show that the failed copy from B left it untouched.
    const auto nameA = editor->cachedSlotPresetNames[0];
    auto& menu = openMenu (1);
    click (menu.copyItem);

    EXPECT_FALSE (editor->buttonFlashOverlay.isVisible());
    EXPECT_EQ (editor->cachedSlotPresetNames[0], nameA);
    EXPECT_EQ (editor->stateMenuBox.getComponent(), nullptr);
}

TEST_F (StateMenu, CopyAndPasteCarryTheStateBetweenTwoInstances)
{
    // The source: slot A with its own values, a user preset name, edited since it was loaded.
    setPlain (*processor, "divuPedalSensitivity", 7.0f);
    processor->setSlotPresetName (0, "User/Drums/Room");
    processor->captureSlotBaseline (0);
    setPlain (*processor, "outputGain", -3.0f);
    processor->updateSlotDirty (0);
    ASSERT_TRUE (processor->slotDirty[0].load());
    // The baseline is copied out of the atomics so it can be compared with the other instance
    // later.
    float baselineA[ParameterIds::numTracked];

    for (int i = 0; i < ParameterIds::numTracked; ++i)
        baselineA[i] = processor->slotBaselines[0][i].load();

    clearFlash();
    click (openMenu (0).copyStateItem);
    EXPECT_TRUE (flashedOver (editor->slotAButton));

    // The second instance has its own processor and window but uses the same process-wide
    // clipboard.
    Instance other;
    EXPECT_FALSE (other.processor->slotDirty[1].load());
    auto& menu = openMenu (1, other.editor.get());
    ASSERT_TRUE (menu.pasteItem.isEnabled()) << "the clipboard is shared by the instances";
    click (menu.pasteItem);

    auto& target = *other.processor;
    EXPECT_FLOAT_EQ (storedSlotValue (target, 1, "divuPedalSensitivity"), 7.0f);
    EXPECT_FLOAT_EQ (storedSlotValue (target, 1, "outputGain"), -3.0f);
    EXPECT_TRUE (target.isStateA.load()) << "pasting into B does not switch to it";

    juce::String names[2];
    target.getSlotPresetNames (names[0], names[1]);
    EXPECT_EQ (names[1], "User/Drums/Room");
    // Paste carries the dirty flag and every baseline entry, so B in the other instance is dirty
    // against the same baseline as A here.
    EXPECT_TRUE (target.slotDirty[1].load());
    EXPECT_TRUE (target.slotHasBaseline[1].load());

    for (int i = 0; i < ParameterIds::numTracked; ++i)
        EXPECT_FLOAT_EQ (target.slotBaselines[1][i].load(), baselineA[i]) << ParameterIds::tracked[(size_t) i];

    EXPECT_EQ (other.editor->cachedSlotPresetNames[1], "User/Drums/Room");
    EXPECT_TRUE (other.editor->mirroredSlotDirty[1]);

    // Switching to B shows the pasted slot with its dirty mark.
    other.editor->selectSlot (1);
    EXPECT_FLOAT_EQ (livePlain (target, "divuPedalSensitivity"), 7.0f);
    EXPECT_EQ (other.editor->presetDisplayButton.getButtonText(), " Room * ");
}

TEST_F (StateMenu, PastingIntoTheLiveSlotAppliesTheValuesButNeverBypass)
{
    // Bypass is checked in both directions: pasting into a live slot never changes the target's
    // own bypass.
    setPlain (*processor, "inputGain", -6.0f);
    setPlain (*processor, "bypassOn", 0.0f);
    ASSERT_TRUE (editor->copySlotStateToClipboard (0));

    Instance other;
    setPlain (*other.processor, "bypassOn", 1.0f);
    setPlain (*other.processor, "inputGain", 2.0f);
    ASSERT_TRUE (other.editor->pasteStateIntoSlot (0));

    EXPECT_FLOAT_EQ (livePlain (*other.processor, "inputGain"), -6.0f);
    EXPECT_FLOAT_EQ (livePlain (*other.processor, "bypassOn"), 1.0f) << "bypass belongs to the instance";

    // And the other way round: a bypassed source does not bypass the target.
    setPlain (*other.processor, "bypassOn", 1.0f);
    ASSERT_TRUE (other.editor->copySlotStateToClipboard (0));
    setPlain (*processor, "bypassOn", 0.0f);
    ASSERT_TRUE (editor->pasteStateIntoSlot (0));
    EXPECT_FLOAT_EQ (livePlain (*processor, "bypassOn"), 0.0f);
}

TEST_F (StateMenu, APastedStateWithoutANameBecomesFactoryDefault)
{
    processor->setSlotPresetName (1, "User/Old");
    juce::MemoryBlock blob;
    // A real slot state is taken as the blob, so only the whitespace-only name differs from a
    // normal paste.
    ASSERT_TRUE (processor->getSlotState (0, blob));
    putOnClipboard (blob, "   ");

    ASSERT_TRUE (editor->pasteStateIntoSlot (1));
    juce::String names[2];
    processor->getSlotPresetNames (names[0], names[1]);
    EXPECT_EQ (names[1], "Factory/Default");
    EXPECT_EQ (editor->cachedSlotPresetNames[1], "Factory/Default");
}

TEST_F (StateMenu, PastingWithoutAPastableClipboardChangesNothing)
{
    // A gets 1.5 and the round trip through B leaves A live again; B is named, and its stored
    // inputGain is recorded.
    setPlain (*processor, "inputGain", 1.5f);
    editor->selectSlot (1);
    editor->selectSlot (0);
    processor->setSlotPresetName (1, "User/Keep");
    const auto before = storedSlotValue (*processor, 1, "inputGain");

    // Three unpastable contents: an empty block, four bytes of junk and a tree of another type.
    const juce::MemoryBlock contents[] { {}, juce::MemoryBlock ("junk", 4), blobOfTreeType ("OtherPluginParams") };

    for (const auto& blob : contents)
    {
        putOnClipboard (blob, "User/Intruder");

        // Both real slots and the out-of-range indexes -3 and 7 must all be refused.
        for (int slot : { 1, 0, -3, 7 })
            EXPECT_FALSE (editor->pasteStateIntoSlot (slot)) << slot;

        EXPECT_FLOAT_EQ (storedSlotValue (*processor, 1, "inputGain"), before);
        EXPECT_FLOAT_EQ (livePlain (*processor, "inputGain"), 1.5f);
        juce::String names[2];
        processor->getSlotPresetNames (names[0], names[1]);
        EXPECT_EQ (names[1], "User/Keep");
    }

    // The disabled item does nothing even when clicked.
    getStateClipboard().clear();
    auto& menu = openMenu (1);
    clearFlash();
    click (menu.pasteItem);
    EXPECT_FALSE (editor->buttonFlashOverlay.isVisible());
    juce::String names[2];
    processor->getSlotPresetNames (names[0], names[1]);
    EXPECT_EQ (names[1], "User/Keep");
}

TEST_F (StateMenu, ResetGivesTheSlotTheDefaultsAndACleanDefaultName)
{
    // Bypass is switched on before the reset to show that the reset leaves it alone.
    setPlain (*processor, "inputGain", 5.0f);
    setPlain (*processor, "bypassOn", 1.0f);
    processor->setSlotPresetName (0, "User/Loud");
    processor->updateSlotDirty (0);
    // The editor's cached name and dirty mark are brought up to date before the reset.
    editor->refreshSlot (0);
    clearFlash();

    click (openMenu (0).resetItem);

    auto* inputGain = processor->apvts.getParameter ("inputGain");
    // The expected value is the parameter's default converted from its 0 to 1 form to plain units.
    EXPECT_FLOAT_EQ (livePlain (*processor, "inputGain"), inputGain->convertFrom0to1 (inputGain->getDefaultValue()));
    EXPECT_FLOAT_EQ (livePlain (*processor, "bypassOn"), 1.0f) << "bypass is not part of a slot";
    EXPECT_EQ (editor->cachedSlotPresetNames[0], "Factory/Default");
    EXPECT_FALSE (editor->mirroredSlotDirty[0]);
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default ");
    EXPECT_TRUE (flashedOver (editor->slotAButton));

    // The inactive slot is reset in its stored state only.
    editor->selectSlot (1);
    setPlain (*processor, "inputGain", -8.0f);
    editor->selectSlot (0);
    setPlain (*processor, "inputGain", 3.0f);
    ASSERT_TRUE (editor->resetSlotAndRefresh (1));
    EXPECT_FLOAT_EQ (storedSlotValue (*processor, 1, "inputGain"), inputGain->convertFrom0to1 (inputGain->getDefaultValue()));
    EXPECT_FLOAT_EQ (livePlain (*processor, "inputGain"), 3.0f);
}

TEST_F (StateMenu, CopyingAfterAHostRestoreTakesTheRestoredBaseline)
{
    // Another instance's project state, with its own baseline, restored into this one while the
    // window is open.
    Instance source;
    setPlain (*source.processor, "globalMix", 40.0f);
    source.processor->captureSlotBaseline (0);
    juce::MemoryBlock chunk;
    source.processor->getStateInformation (chunk);
    processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    pump();

    ASSERT_TRUE (editor->copySlotStateToClipboard (0));
    // The copy must carry one baseline entry per tracked parameter, matching the baseline the
    // restore gave slot A.
    const auto content = getStateClipboard().copyContent();
    ASSERT_EQ (content.baseline.size(), (size_t) ParameterIds::numTracked);

    for (int i = 0; i < ParameterIds::numTracked; ++i)
        EXPECT_FLOAT_EQ (content.baseline[(size_t) i], processor->slotBaselines[0][i].load()) << ParameterIds::tracked[(size_t) i];
}

//==================================================================================================
// The clipboard itself.

TEST (StateClipboardShared, ReadersNeverSeeAHalfWrittenContent)
{
    // Two writers keep storing contents whose bytes, name and baseline all come from one fill
    // character, while a reader checks 20000 copies. A copy mixing 'x' and 'y' anywhere among its
    // first byte, last byte, name or last baseline entry counts as torn.
    auto& clipboard = getStateClipboard();
    clipboard.clear();
    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 };

    auto writer = [&] (char fill)
    {
        StateClipboardContent content;
        content.data.setSize (4096);
        content.data.fillWith ((juce::uint8) fill);
        content.presetName = juce::String::charToString ((juce::juce_wchar) fill);
        content.baseline.assign ((size_t) ParameterIds::numTracked, (float) fill);

        while (!stop.load())
            clipboard.store (content);
    };

    std::vector<std::thread> threads;
    threads.emplace_back (writer, 'x');
    threads.emplace_back (writer, 'y');
    threads.emplace_back ([&]
        {
            for (int i = 0; i < 20000; ++i)
            {
                const auto c = clipboard.copyContent();

                // The reader can run before the first store, when the cleared clipboard holds no
                // data.
                if (c.data.isEmpty())
                    continue;

                const auto fill = (char) c.data[0];
                const bool consistent = c.data[c.data.getSize() - 1] == fill
                                        && c.presetName == juce::String::charToString ((juce::juce_wchar) fill)
                                        && c.baseline.size() == (size_t) ParameterIds::numTracked && c.baseline.back() == (float) fill;
                torn += consistent ? 0 : 1;
            }
            // The reader stops the writers once it is done, so all three threads can be joined.
            stop = true; });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (torn.load(), 0);
    // After clearing, the data read back must be empty.
    clipboard.clear();
    EXPECT_TRUE (clipboard.copyData().isEmpty());
}

//==================================================================================================

TEST_F (StateMenu, RendersTheOpenMenuOverTheWindow)
{
    ASSERT_TRUE (editor->copySlotStateToClipboard (0));
    openMenu (0);
    auto* box = boxOf (*editor);
    ASSERT_NE (box, nullptr);
    // Ends the box's fade at once so it is rendered fully opaque.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
    ASSERT_FLOAT_EQ (box->getAlpha(), 1.0f);

    const auto image = renderToPng (*editor, "editor_state_menu_open");
    const auto area = box->getBounds();

    // Four light labels on the dark items.
    EXPECT_GT (ImageProbes::countPixelsBrighterThan (image, area, 0.8f), 200);

    // With an empty clipboard the paste row is drawn dimmer than the copy-state row above it.
    editor->closeStateMenu();
    // After the first menu is closed and the clipboard emptied, B's menu opens with Paste
    // disabled.
    getStateClipboard().clear();
    auto& menu = openMenu (1);
    box = boxOf (*editor);
    juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
    const auto disabled = renderToPng (*editor, "editor_state_menu_paste_disabled");

    // Item bounds are relative to the menu, so they are converted to window coordinates before
    // probing the image.
    auto lightPixels = [&] (const BarButton& item)
    {
        return ImageProbes::countPixelsBrighterThan (disabled, editor->getLocalArea (&menu, item.getBounds()), 0.8f);
    };

    EXPECT_GT (lightPixels (menu.copyStateItem), 50);
    EXPECT_EQ (lightPixels (menu.pasteItem), 0);
}

TEST_F (StateMenu, OpeningTheMenuClosesThePresetPopup)
{
    // The preset popup is opened first. Opening the state menu must drop the editor's handle to it
    // at once, while the popup itself is deleted through the message loop.
    editor->togglePresetMenu();
    juce::Component::SafePointer<juce::Component> popup (editor->presetMenuBox.getComponent());
    ASSERT_NE (popup.getComponent(), nullptr);

    openMenu (0);
    EXPECT_EQ (editor->presetMenuBox.getComponent(), nullptr);
    EXPECT_NE (boxOf (*editor), nullptr);

    EXPECT_TRUE (pumpUntil ([&popup]
        { return popup == nullptr; }));
    EXPECT_NE (boxOf (*editor), nullptr) << "the state menu stays open";
}
