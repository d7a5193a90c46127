#include "ComponentState.h"
#include "HostedPlugin.h"
#include "PluginClassIds.h"
#include "Vst3PresetFile.h"

#include <gtest/gtest.h>

namespace
{
    /** Sets the plug-in's 14 parameters (bypass first) away from their defaults, as a user would. */
    void setEveryParameterAwayFromItsDefault (juce::AudioPluginInstance& plugin)
    {
        const float changed[] { 1.0f, 0.6f, 0.3f, 0.8f, 0.2f, 0.7f, 0.5f, 1.0f, 0.4f, 0.6f, 1.0f, 1.0f, 0.25f, 0.45f };
        const auto& parameters = plugin.getParameters();
        for (int i = 0; i < 14; ++i)
            parameters[i]->setValueNotifyingHost (changed[i]);
    }

    /** Loads a ".vstpreset" file's bytes the way a host built on JUCE does. */
    bool loadVst3PresetFile (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& preset)
    {
        struct PresetLoader final : juce::ExtensionsVisitor
        {
            explicit PresetLoader (const juce::MemoryBlock& bytes)
                : preset (bytes)
            {
            }

            void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (preset); }

            const juce::MemoryBlock& preset;
            bool loaded = false;
        };

        PresetLoader loader (preset);
        plugin.getExtensions (loader);
        return loader.loaded;
    }
} // namespace

// The host keeps the chunk with its project; a new instance restores it. Bypass is not part of a
// slot, so the new instance keeps its own.
TEST (HostedState, ChunkRestoresEveryValueButBypass)
{
    juce::String error;
    auto first = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (first, nullptr) << error;

    setEveryParameterAwayFromItsDefault (*first);
    const auto& parameters = first->getParameters();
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

// Hosts load a ".vstpreset" through JUCE's hosting and read the parameters at once, before any
// message loop runs (a script that hosts the plug-in may never run one). They must see the
// preset's values then, not the ones from before the load.
TEST (HostedState, PresetFileValuesAreReadableRightAfterTheLoad)
{
    juce::String error;
    auto plugin = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    setEveryParameterAwayFromItsDefault (*plugin);
    const auto& parameters = plugin->getParameters();

    // As the host shows them: the state keeps the filters' frequencies in Hz, rounded.
    juce::StringArray expected;
    for (auto* parameter : parameters)
        expected.add (parameter->getText (parameter->getValue(), 100));

    juce::MemoryBlock chunk;
    plugin->getStateInformation (chunk);
    const auto componentState = componentStateFromHostChunk (chunk);
    ASSERT_GT (componentState.getSize(), 0u);

    char classId[33] {};
    PluginClassIds::component.toString (classId);
    const auto preset = vst3PresetFile (classId, componentState, controllerStateFromHostChunk (chunk));

    for (auto* parameter : parameters)
        parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.05f : 0.95f);

    ASSERT_TRUE (loadVst3PresetFile (*plugin, preset));

    // The state holds neither bypass: ours is no part of a slot, the client's is the host's own.
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i]->getName (100) != "Bypass")
            EXPECT_EQ (parameters[i]->getText (parameters[i]->getValue(), 100), expected[i]) << parameters[i]->getName (100);
}
