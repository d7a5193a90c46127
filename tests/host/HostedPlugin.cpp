/*
 * Locates the bundle under test and opens it the way a host does: TRIMBEL_VST3 overrides the built
 * path, scanBundle lists the bundle's classes with JUCE's VST3 format, createHostedInstance
 * instantiates the first one found, and findParameter searches a hosted instance by name.
 */
#include "HostedPlugin.h"

juce::File bundleUnderTest()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("TRIMBEL_VST3", {});
    // An unset or empty variable falls back to the path compiled in as TRIMBEL_VST3_BUNDLE.
    return juce::File (fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String (TRIMBEL_VST3_BUNDLE));
}

juce::File moduleBinary()
{
#if JUCE_WINDOWS
    return bundleUnderTest().getChildFile ("Contents/x86_64-win/TRIMBEL.vst3");
#else
    return bundleUnderTest().getChildFile ("Contents/x86_64-linux/TRIMBEL.so");
#endif
}

juce::OwnedArray<juce::PluginDescription> scanBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
#if JUCE_WINDOWS
    // JUCE's Windows VST3 hosting loads the module file, not the bundle folder.
    format.findAllTypesForFile (found, moduleBinary().getFullPathName());
#else
    format.findAllTypesForFile (found, bundleUnderTest().getFullPathName());
#endif
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> createHostedInstance (double sampleRate, int blockSize,
    juce::String& error)
{
    auto found = scanBundle();
    if (found.isEmpty())
    {
        error = "no plug-in found in " + bundleUnderTest().getFullPathName();
        return nullptr;
    }

    juce::AudioPluginFormatManager manager;
    manager.addFormat (new juce::VST3PluginFormat());
    // Only the first scanned class is instantiated; if creation fails, JUCE writes the reason into
    // error and the result is null.
    return manager.createPluginInstance (*found[0], sampleRate, blockSize, error);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}
