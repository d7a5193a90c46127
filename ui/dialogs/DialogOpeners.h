#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The two ways the editor opens a dialog. Both must be called on the message thread with the
    plug-in's editor (otherwise nothing is shown and the callback never runs); both return at
    once, and the result arrives later, exactly once: 1 for confirm (button or Return), 0 for
    cancel (button or Escape). */

/** A message with a confirm button and a cancel button; an empty cancelText leaves the confirm
    button alone (Escape still answers 0). An empty confirmText reads "OK". */
void showConfirm (juce::Component* editor, const juce::String& title, const juce::String& message,
    const juce::String& confirmText, const juce::String& cancelText, std::function<void (int)> onResult);

/** A single-line name field, opened focused with initialText selected; onResult gets the result
    and the field's text exactly as typed, for confirm and cancel alike. */
void showPresetNameDialog (juce::Component* editor, const juce::String& title, const juce::String& prompt,
    const juce::String& initialText, std::function<void (int, const juce::String&)> onResult);
