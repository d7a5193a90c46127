#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The bytes the plug-in's VST3 component wrote into a state chunk of JUCE's host, or empty. */
juce::MemoryBlock componentStateFromHostChunk (const juce::MemoryBlock& hostChunk);

/** The bytes the plug-in's VST3 edit controller wrote into a state chunk of JUCE's host, or
    empty. */
juce::MemoryBlock controllerStateFromHostChunk (const juce::MemoryBlock& hostChunk);

/** A state chunk that makes JUCE's host hand `componentState` unchanged to IComponent::setState. */
juce::MemoryBlock hostChunkWithComponentState (const juce::MemoryBlock& componentState);
