#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Where a component reads the framework's millisecond counter. Tests install a source that
    returns made-up times; without one the real counter is used. */
struct MillisecondClock
{
    std::function<juce::uint32()> source;

    /** The current time in milliseconds. */
    juce::uint32 now() const
    {
        return source != nullptr ? source() : juce::Time::getMillisecondCounter();
    }
};
