#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Opens a modal juce::CallOutBox that owns its content and deletes itself (box and content)
    once its modal state ends: on dismiss(), on a click outside it, or when it stops showing.
    Unlike juce::CallOutBox::launchAsynchronously it does not dismiss itself while the process
    is in the background, which a plug-in window embedded in a host always is on Linux. */
namespace ModalCallOutBox
{
    /** The new box, already visible and modal, pointing at area within parent (in parent's
        coordinates). Callers keep only a SafePointer to it. */
    juce::CallOutBox& launch (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area, juce::Component& parent);
} // namespace ModalCallOutBox
