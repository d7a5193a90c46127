#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TrimbelAudioProcessorEditor;

/** The editor's keyboard shortcuts: I, A, B, C, P and Shift with the left or right arrow, turned
    into the editor's command messages while the shortcuts are enabled and no text field has the
    focus. While an embedded dialog is open it runs no shortcut and consumes every key that
    reaches it. Holds the editor weakly. */
class InfoKeyListener : public juce::KeyListener
{
public:
    explicit InfoKeyListener (TrimbelAudioProcessorEditor* owner);

    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    /** The command for a key, or 0 when the key is no shortcut. */
    static int commandForKey (const juce::KeyPress& key);

    juce::Component::SafePointer<TrimbelAudioProcessorEditor> editor;
};
