#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Text laid over a small knob: the knob's short name at rest, its value while dragged; the
    value holds for 1.5 s after release and then cross-fades back to the name over 150 ms.
    Driven by the owner's timer through tick; never takes the mouse. */
class SmallKnobTextOverlay : public juce::Component
{
public:
    SmallKnobTextOverlay();
    ~SmallKnobTextOverlay() override;

    /** Install as the knob's onDragStart: shows the value at full opacity. */
    void dragStarted();
    /** Install as the knob's onValueChange: refreshes the value while a drag is in progress. */
    void valueChanged();
    /** Install as the knob's onDragEnd with the millisecond counter: starts the hold. */
    void dragEnded (juce::uint32 nowMs);
    /** Advances the hold and fade to nowMs. */
    void tick (juce::uint32 nowMs);

    /** The knob's value as shown: "37%" in percent mode, otherwise its text with "hz", or "OFF". */
    juce::String getValueText() const;

    void paint (juce::Graphics& g) override;

    enum State
    {
        idle = 0,
        dragging = 1,
        released = 2,
        fadingBack = 3
    };

    static constexpr int holdMs = 1500;
    static constexpr int fadeMs = 150;

    // The knob is watched, not owned; it may be destroyed first.
    juce::Component::SafePointer<juce::Slider> slider;
    juce::String labelText;
    juce::String valueText;
    int displayMode = 0;
    int state = idle;
    float valueAlpha = 0.0f;
    juce::uint32 releasedAtMs = 0;
    juce::uint32 fadeStartMs = 0;
    float fadeFromAlpha = 1.0f;
    juce::Font font;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallKnobTextOverlay)
};
