#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** Look of the invisible panel-toggle hit box: a dark rounded wash whose opacity follows the
    button's hover fade, and no text. */
class ZelmorHitboxLNF : public juce::LookAndFeel_V4
{
public:
    ~ZelmorHitboxLNF() override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
        bool isHighlighted, bool isDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;

    /** The wash colour for a hover amount, or nothing when the amount is at or below 0.001:
        0xFF1C1C1C at alpha amount x 0.8. */
    static std::optional<juce::Colour> washColourFor (float hoverAmount);

    static constexpr float cornerSize = 12.0f;
};
