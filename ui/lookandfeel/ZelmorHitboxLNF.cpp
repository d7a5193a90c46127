/*
 * Paints the panel hit box as a dark wash driven by hover and draws no button text.
 */
#include "ZelmorHitboxLNF.h"

#include "ui/components/ZelmorPanelToggleHitboxButton.h"

ZelmorHitboxLNF::~ZelmorHitboxLNF() = default;

std::optional<juce::Colour> ZelmorHitboxLNF::washColourFor (float hoverAmount)
{
    // Written as a negated comparison so that a NaN amount also draws nothing.
    if (!(hoverAmount > 0.001f))
        return std::nullopt;
    // An amount of 0.5 gives alpha 0.4 and 1.0 gives 0.8; the clamp only takes effect above 1.25.
    return juce::Colour (0xFF1C1C1C).withAlpha (juce::jlimit (0.0f, 1.0f, hoverAmount * 0.8f));
}

void ZelmorHitboxLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
    bool isHighlighted, bool isDown)
{
    // Other buttons show the wash at full strength while the mouse is over them or they are
    // pressed.
    auto amount = (isHighlighted || isDown) ? 1.0f : 0.0f;

    // The hit box fades its hover itself; its amount replaces the plain over/down state.
    if (auto* hitbox = dynamic_cast<ZelmorPanelToggleHitboxButton*> (&button))
        amount = hitbox->hoverAmount;

    if (const auto colour = washColourFor (amount))
    {
        g.setColour (*colour);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) button.getWidth(), (float) button.getHeight(), cornerSize);
    }
}

void ZelmorHitboxLNF::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
