#include "ui/components/InteractiveSlider.h"

InteractiveSlider::InteractiveSlider()
{
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setTextBoxIsEditable (false);
}

InteractiveSlider::~InteractiveSlider()
{
    endDrag();
}

void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    // The drag maps mouse travel from the press point, so its scale is chosen once here:
    // switching it mid-drag would make the value jump.
    setMouseDragSensitivity (juce::jmax (1, e.mods.isShiftDown() ? fineDragPixels : normalDragPixels));
    GestureSafeSlider::mouseDown (e);
}
