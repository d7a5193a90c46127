// The A/B state menu behind a right click on A or B, and the slot operations it offers: copy one
// slot onto the other, copy a slot to the process-wide state clipboard, paste the clipboard into a
// slot and reset a slot to the defaults.

#include "editor/StateClipboard.h"
#include "editor/TrimbelAudioProcessorEditor.h"
#include "editor/UserAction.h"
#include "editor/ZelStateMenu.h"
#include "ui/dialogs/ModalCallOutBox.h"

namespace
{
    constexpr int stateMenuFadeInMs = 150;
    constexpr int stateMenuLiftPx = 12;

    int clampSlot (int slot) noexcept
    {
        return slot <= 0 ? 0 : 1;
    }

    // A menu item runs inside the framework's mouse handling: an exception must not escape
    // into the host's event loop, so it counts as a failed operation.
    template <typename Operation>
    bool runGuarded (Operation&& operation)
    {
        try
        {
            return operation();
        }
        catch (...)
        {
            return false;
        }
    }
} // namespace

void TrimbelAudioProcessorEditor::showStateMenu (int slot, BarButton& anchor)
{
    if (isShuttingDown)
        return;

    slot = clampSlot (slot);
    const int other = 1 - slot;

    // Any earlier box is closed, also one that is not showing: it must stop reporting to this
    // editor before the editor forgets it.
    if (stateMenuBox != nullptr)
        closeStateMenu();

    closePresetMenu();

    // Decided once, when the menu opens; the blob is copied out so it is parsed without the lock.
    const bool pasteEnabled = isPastableStateBlob (getStateClipboard().copyData(), processor.apvts.state.getType());

    using SafeEditor = juce::Component::SafePointer<TrimbelAudioProcessorEditor>;
    const SafeEditor safe (this);
    auto slotButton = [] (TrimbelAudioProcessorEditor& editor, int index) -> BarButton&
    { return index == 0 ? editor.slotAButton : editor.slotBButton; };

    auto menu = std::make_unique<ZelStateMenu> (
        slot == 0 ? "Copy A to B" : "Copy B to A",
        pasteEnabled,
        [safe, slot, other]
        {
            if (auto* editor = safe.getComponent())
            {
                const UserAction action (editor->processor);

                if (runGuarded ([&]
                        { return editor->processor.copySlot (slot, other); }))
                {
                    editor->refreshSlot (other);
                    editor->flashSlotButton (other);
                }
            }
        },
        [safe, slot, slotButton]
        {
            if (auto* editor = safe.getComponent())
                if (runGuarded ([&]
                        { return editor->copySlotStateToClipboard (slot); }))
                    editor->flashButton (slotButton (*editor, slot), 0.3f);
        },
        [safe, slot, slotButton]
        {
            if (auto* editor = safe.getComponent())
                if (runGuarded ([&]
                        { return editor->pasteStateIntoSlot (slot); }))
                    editor->flashButton (slotButton (*editor, slot), 0.35f);
        },
        [safe, slot, slotButton]
        {
            if (auto* editor = safe.getComponent())
                if (runGuarded ([&]
                        { return editor->resetSlotAndRefresh (slot); }))
                    editor->flashButton (slotButton (*editor, slot), 0.3f);
        },
        [safe]
        {
            if (auto* editor = safe.getComponent())
                editor->closeStateMenu();
        });

    menu->setSize (ZelStateMenu::menuWidth, ZelStateMenu::menuHeight);

    const auto anchorBounds = getLocalArea (anchor.getParentComponent(), anchor.getBounds());
    const auto area = anchorBounds.translated (0, -stateMenuLiftPx);

    auto& box = launchModalCallOutBox (std::move (menu), area, *this);

    if (&box.getLookAndFeel() != calloutLookAndFeel.get())
        box.setLookAndFeel (calloutLookAndFeel.get());

    // Placed with the borderless look while the box still keeps its arrow's margin: together
    // with the lifted target that puts the menu 4 pixels under the button, centred on it. The
    // arrow itself is never drawn.
    box.updatePosition (area, getLocalBounds());
    box.setArrowSize (0.0f);
    box.addComponentListener (this);

    box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, stateMenuFadeInMs);

    stateMenuBox = &box;
    restoreZOrder();
}

bool TrimbelAudioProcessorEditor::copySlotStateToClipboard (int slot)
{
    slot = clampSlot (slot);
    juce::MemoryBlock blob;

    if (!processor.getSlotState (slot, blob))
        return false;

    // The mirror may lag behind the processor (a host restore whose change message is still on
    // its way): bring it up to date so the clipboard gets the baseline that belongs to the state.
    initSlotFromProcessor (slot);

    StateClipboardContent content;
    content.data.replaceAll (blob.getData(), blob.getSize());
    const auto name = cachedSlotPresetNames[slot].trim();
    content.presetName = name.isNotEmpty() ? name : juce::String ("Factory/Default");
    content.dirty = mirroredSlotDirty[slot];
    content.hasBaseline = mirroredSlotHasBaseline[slot];
    content.baseline.assign (std::begin (mirroredSlotBaselines[slot]), std::end (mirroredSlotBaselines[slot]));

    getStateClipboard().store (content);
    return true;
}

bool TrimbelAudioProcessorEditor::pasteStateIntoSlot (int slot)
{
    slot = clampSlot (slot);
    const UserAction action (processor);
    const auto content = getStateClipboard().copyContent();

    if (!isPastableStateBlob (content.data, processor.apvts.state.getType()))
        return false;

    if (!processor.setSlotState (slot, content.data))
        return false;

    const auto name = content.presetName.trim();
    processor.setSlotInfo (slot, name.isNotEmpty() ? name : juce::String ("Factory/Default"), content.dirty,
        content.hasBaseline, content.baseline);

    refreshSlot (slot);
    return true;
}

bool TrimbelAudioProcessorEditor::resetSlotAndRefresh (int slot)
{
    slot = clampSlot (slot);
    const UserAction action (processor);

    if (!processor.resetSlotToDefaults (slot))
        return false;

    refreshSlot (slot);
    return true;
}
