#include "ui/components/InfoPanel.h"

#include "ui/painting/PanelPainter.h"

void InfoPanel::paint (juce::Graphics& g)
{
    auto style = getDefaultPanelStyle();
    style.cornerRadius = 12.0f;
    paintPanel (g, getLocalBounds().toFloat(), style);
}
