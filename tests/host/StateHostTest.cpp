#include "HostedPlugin.h"

#include <gtest/gtest.h>

// The host keeps the chunk with its project; a new instance restores it. Bypass is not part of a
// slot, so the new instance keeps its own.
TEST (HostedState, ChunkRestoresEveryValueButBypass)
{
    juce::String error;
    auto first = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (first, nullptr) << error;

    const auto& parameters = first->getParameters();
    const float changed[] { 1.0f, 0.6f, 0.3f, 0.8f, 0.2f, 0.7f, 0.5f, 1.0f, 0.4f, 0.6f, 1.0f, 1.0f, 0.25f, 0.45f };
    for (int i = 0; i < 14; ++i)
        parameters[i]->setValueNotifyingHost (changed[i]);
    ASSERT_EQ (parameters[0]->getText (parameters[0]->getValue(), 100), "On");

    juce::MemoryBlock chunk;
    first->getStateInformation (chunk);

    auto second = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (second, nullptr) << error;
    second->setStateInformation (chunk.getData(), (int) chunk.getSize());

    const auto& restored = second->getParameters();
    EXPECT_EQ (restored[0]->getText (restored[0]->getValue(), 100), "Off");

    for (int i = 1; i < 14; ++i)
        EXPECT_EQ (restored[i]->getText (restored[i]->getValue(), 100), parameters[i]->getText (parameters[i]->getValue(), 100))
            << parameters[i]->getName (100);
}
