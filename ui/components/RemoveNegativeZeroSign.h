#pragma once

#include <juce_core/juce_core.h>

/** Drops the minus sign of a displayed negative zero: "-0.0 dB" -> "0.0 dB", "-0,0" -> "0,0".
    Any text whose digits are not all zero, or that does not start with "-0", is returned
    unchanged. */
juce::String removeNegativeZeroSign (const juce::String& text);
