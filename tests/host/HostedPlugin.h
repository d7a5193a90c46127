#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Where the bundle under test lives: TRIMBEL_VST3 in the environment, else the one just built. */
juce::File bundleUnderTest();

/** The loadable module inside the bundle: the shared object on Linux, the DLL on Windows. */
juce::File moduleBinary();

/** Scans the bundle with JUCE's VST3 hosting, as a host's plug-in scan does. */
juce::OwnedArray<juce::PluginDescription> scanBundle();

/** Creates a fresh instance through the host path, or null with the error in `error`. */
std::unique_ptr<juce::AudioPluginInstance> createHostedInstance (double sampleRate, int blockSize,
    juce::String& error);

/** The hosted parameter whose name is `name`, or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);
