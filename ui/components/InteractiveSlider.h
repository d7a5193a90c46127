#pragma once

#include "ui/components/GestureSafeSlider.h"

/** The rotary knob: no text of its own, 500 pixels of drag for the full range, or 4000 when
    Shift is held at the press. Its drawing comes from its look-and-feel. */
class InteractiveSlider : public GestureSafeSlider
{
public:
    InteractiveSlider();
    ~InteractiveSlider() override;

    /** The knob has no inline value editor; kept so that owners can close one uniformly. */
    void hideValueEditor() {}

    int normalDragPixels = 500;
    int fineDragPixels = 4000;

    void mouseDown (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
