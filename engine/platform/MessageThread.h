#pragma once

#include <juce_events/juce_events.h>

/** True on the framework's message thread; false on any other, and before the framework's
    message manager exists. */
inline bool isMessageThread()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    return messageManager != nullptr && messageManager->isThisTheMessageThread();
}
