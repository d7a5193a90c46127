#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A component that paints only the shadowed rounded panel card; its owner puts the panel's
    controls on it. */
class InfoPanel : public juce::Component
{
public:
    InfoPanel() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoPanel)
};
