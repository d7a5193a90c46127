#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Opens a call-out box as a visible, modal child of parent that owns its content and deletes
    itself (with the content) once its modal state ends, for example after dismiss() or a click
    outside it. Unlike juce::CallOutBox::launchAsynchronously it does not close the box while
    the process is in the background, which a plug-in inside a host on Linux always is. */
juce::CallOutBox& launchModalCallOutBox (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
    juce::Component& parent);
