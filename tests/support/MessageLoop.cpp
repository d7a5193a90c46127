/*
 * Runs the JUCE message loop in 5 ms slices, checking a condition before each slice, until it
 * holds or a deadline passes.
 */
#include "MessageLoop.h"

#include <juce_events/juce_events.h>

namespace MessageLoop
{
    bool runUntil (const std::function<bool()>& done, int maxMs)
    {
        const auto start = juce::Time::getMillisecondCounter();

        while (!done())
        {
            // Unsigned subtraction keeps the elapsed time right across a wrap of the millisecond
            // counter.
            if (juce::Time::getMillisecondCounter() - start > (juce::uint32) maxMs)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        return true;
    }
} // namespace MessageLoop
