#pragma once

#include "ZelGlobalLNF.h"

#include <memory>

/** Look-and-feel for call-out boxes whose content paints its own panel: no bubble, no border. */
class TransparentCalloutLookAndFeel : public ZelGlobalLNF
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
};

/** The process-wide call-out look-and-feel: the live instance while anyone holds it, a new one
    when the last holder has let go. Safe to call from any thread. */
std::shared_ptr<TransparentCalloutLookAndFeel> getSharedTransparentCalloutLookAndFeel();
