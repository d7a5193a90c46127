/*
 * Reads and writes the XML chunk that JUCE's VST3 host wraps around a plug-in's state. The
 * component's and controller's bytes sit as base64 text in child elements, stored in
 * AudioProcessor's binary XML format. Reading gives an empty block on any failure. Writing builds
 * a chunk with only the component child.
 */
#include "ComponentState.h"

namespace
{
    // The names JUCE's VST3 host uses in the chunk it wraps around the component's own state.
    constexpr const char* hostStateTag = "VST3PluginState";
    constexpr const char* componentStateTag = "IComponent";
    constexpr const char* controllerStateTag = "IEditController";

    juce::MemoryBlock stateFromHostChunk (const juce::MemoryBlock& hostChunk, const char* tag)
    {
        juce::MemoryBlock state;

        // Data that isn't JUCE binary XML, a missing child or failed decoding all leave the block
        // empty. The reset discards a partial decode.
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostChunk.getData(), (int) hostChunk.getSize()))
            if (auto* child = xml->getChildByName (tag))
                if (!state.fromBase64Encoding (child->getAllSubText()))
                    state.reset();

        return state;
    }
} // namespace

juce::MemoryBlock componentStateFromHostChunk (const juce::MemoryBlock& hostChunk)
{
    return stateFromHostChunk (hostChunk, componentStateTag);
}

juce::MemoryBlock controllerStateFromHostChunk (const juce::MemoryBlock& hostChunk)
{
    return stateFromHostChunk (hostChunk, controllerStateTag);
}

juce::MemoryBlock hostChunkWithComponentState (const juce::MemoryBlock& componentState)
{
    juce::XmlElement xml (hostStateTag);
    xml.createNewChildElement (componentStateTag)->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock hostChunk;
    juce::AudioProcessor::copyXmlToBinary (xml, hostChunk);
    return hostChunk;
}
