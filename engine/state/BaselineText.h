#pragma once

#include "engine/params/ParameterIds.h"

#include <juce_core/juce_core.h>

#include <array>

using SlotBaseline = std::array<float, ParameterIds::numTracked>;

/** The 13 normalised baseline values with 9 decimals each, joined by "," without spaces. */
juce::String formatBaselineText (const SlotBaseline& values);

/** Reads a text written by formatBaselineText. Positions that are missing, empty or no number read
    as 0; values are clamped to 0..1 and non-finite ones become 0, since the text comes from a host
    project; extra values are ignored. */
SlotBaseline parseBaselineText (const juce::String& text);

/** A baseline value taken from outside: clamped to 0..1, non-finite giving 0. */
float sanitiseBaselineValue (float value) noexcept;
