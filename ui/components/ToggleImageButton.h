#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A toggle button drawn as one of two images by its toggle state, optionally with a text over
    it; with imageOnlyWhileDown it is drawn only while held down (the bypass foot switch).
    A click flips its toggle state, so a button attachment writes the new state. */
class ToggleImageButton : public juce::Button
{
public:
    explicit ToggleImageButton (const juce::String& buttonName);
    ~ToggleImageButton() override;

    /** The image drawn in the current state: the state's own, else the other one. */
    juce::Image getImageToDraw() const;

    juce::Image onImage;
    juce::Image offImage;
    juce::String onText;
    juce::String offText;
    bool imageOnlyWhileDown = false;
    juce::Font font;

protected:
    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleImageButton)
};
