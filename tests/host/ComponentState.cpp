#include "ComponentState.h"

namespace
{
    // The names JUCE's VST3 host uses in the chunk it wraps around the component's own state.
    constexpr const char* hostStateTag = "VST3PluginState";
    constexpr const char* componentStateTag = "IComponent";
} // namespace

juce::MemoryBlock componentStateFromHostChunk (const juce::MemoryBlock& hostChunk)
{
    juce::MemoryBlock componentState;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostChunk.getData(), (int) hostChunk.getSize()))
        if (auto* child = xml->getChildByName (componentStateTag))
            if (!componentState.fromBase64Encoding (child->getAllSubText()))
                componentState.reset();

    return componentState;
}

juce::MemoryBlock hostChunkWithComponentState (const juce::MemoryBlock& componentState)
{
    juce::XmlElement xml (hostStateTag);
    xml.createNewChildElement (componentStateTag)->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock hostChunk;
    juce::AudioProcessor::copyXmlToBinary (xml, hostChunk);
    return hostChunk;
}
