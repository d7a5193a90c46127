#include "ui/components/ToggleImageButton.h"

#include "ui/fonts/FontMakers.h"

ToggleImageButton::ToggleImageButton (const juce::String& buttonName)
    : juce::Button (buttonName)
    , font (makeMontserratFont (12.0f))
{
    setToggleable (true);
    // A button attachment writes the button's toggle state on every click; if the click did
    // not flip it, the parameter would be written back unchanged and the switch would do nothing.
    setClickingTogglesState (true);
    setWantsKeyboardFocus (false);
}

ToggleImageButton::~ToggleImageButton() = default;

juce::Image ToggleImageButton::getImageToDraw() const
{
    const auto& own = getToggleState() ? onImage : offImage;
    const auto& other = getToggleState() ? offImage : onImage;
    return own.isValid() ? own : other;
}

void ToggleImageButton::paintButton (juce::Graphics& g, bool, bool isDown)
{
    if (imageOnlyWhileDown && !isDown)
        return;

    const auto image = getImageToDraw();

    if (!image.isValid())
        return;

    const auto bounds = getLocalBounds().toFloat();

    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOpacity (isDown ? 0.85f : 1.0f);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (image, bounds, juce::RectanglePlacement::stretchToFit);
    }

    const auto& caption = getToggleState() ? onText : offText;

    if (caption.isNotEmpty())
    {
        g.setOpacity (1.0f);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (caption, getLocalBounds(), juce::Justification::centred, false);
    }
}
