/*
 * Paints every card as the shared default panel with the card's own corner radius; it is
 * non-opaque, so whatever lies behind shows through past the rounded corners.
 */
#include "ui/dialogs/ZelModalContent.h"

#include "ui/painting/PanelPainter.h"

namespace ZelDialog
{
    ZelModalContent::ZelModalContent()
    {
        setOpaque (false);
    }

    bool ZelModalContent::returnKeyConfirms() const
    {
        return true;
    }

    void ZelModalContent::tick (juce::uint32)
    {
    }

    void ZelModalContent::paint (juce::Graphics& g)
    {
        auto style = getDefaultPanelStyle();
        style.cornerRadius = cornerRadius;
        paintPanel (g, getLocalBounds().toFloat(), style);
    }
} // namespace ZelDialog
