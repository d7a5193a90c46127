#include "ui/components/GestureSafeSlider.h"

GestureSafeSlider::GestureSafeSlider()
{
    // Keep the default velocity settings but let no key swap the drag mode mid-drag.
    setVelocityModeParameters (1.0, 1, 0.0, false);
}

GestureSafeSlider::~GestureSafeSlider()
{
    endDrag();
}

void GestureSafeSlider::endDrag()
{
    if (openDrags <= 0)
        return;

    // juce::Slider closes its drag notification on mouse-up and ignores the event's contents.
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent release (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys(),
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, this, this, now, {}, now, 1, false);
    juce::Slider::mouseUp (release);
}

void GestureSafeSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (isDragOpen())
        return;

    juce::Slider::mouseWheelMove (e, wheel);
}

void GestureSafeSlider::startedDragging()
{
    ++openDrags;
}

void GestureSafeSlider::stoppedDragging()
{
    openDrags = juce::jmax (0, openDrags - 1);
}
