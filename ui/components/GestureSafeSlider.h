#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A juce::Slider whose drag notifications (and with them the parameter gestures of an
    attachment) are always balanced and whose drag mapping is fixed at the press:
    - destroying it, or calling endDrag, closes a drag that is still open;
    - a wheel event during a drag changes nothing and opens no nested gesture;
    - holding a modifier mid-drag never switches to velocity dragging, which would make the
      value jump when the key is released. */
class GestureSafeSlider : public juce::Slider
{
public:
    GestureSafeSlider();
    ~GestureSafeSlider() override;

    /** True between a drag's start and end notifications. */
    bool isDragOpen() const noexcept { return openDrags > 0; }

    /** Closes a drag that is still open, as a mouse release would; does nothing otherwise. */
    void endDrag();

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

protected:
    void startedDragging() override;
    void stoppedDragging() override;

private:
    int openDrags = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureSafeSlider)
};
