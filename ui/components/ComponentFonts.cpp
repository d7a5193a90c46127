/*
 * Builds the components' text font at a given pixel height.
 */
#include "ui/components/ComponentFonts.h"

juce::Font makeComponentFont (float height)
{
    return juce::Font (height);
}
