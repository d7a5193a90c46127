#include "SlotTreeHelpers.h"

#include "StateIds.h"
#include "engine/params/ParameterIds.h"

#include <cmath>

namespace
{
    bool isParamWithId (const juce::ValueTree& node, const juce::String& id)
    {
        return node.hasType (StateIds::paramTag) && node.getProperty (StateIds::paramId).toString() == id;
    }

    void migrateNode (juce::ValueTree node)
    {
        if (node.hasType (StateIds::paramTag))
        {
            const auto id = node.getProperty (StateIds::paramId).toString();
            const auto value = (float) (double) node.getProperty (StateIds::paramValue);

            if (id == ParameterIds::hpfHz && std::abs (value - 10.0f) <= 0.0001f)
                node.setProperty (StateIds::paramValue, 0.0, nullptr);
            else if (id == ParameterIds::lpfHz && std::abs (value - 20000.0f) <= 0.0001f)
                node.setProperty (StateIds::paramValue, 20001.0, nullptr);
        }

        for (auto child : node)
            migrateNode (child);
    }

    void resetNode (juce::ValueTree node, juce::AudioProcessorValueTreeState& apvts)
    {
        for (auto child : node)
        {
            if (child.hasType (StateIds::paramTag))
            {
                if (auto* parameter = apvts.getParameter (child.getProperty (StateIds::paramId).toString()))
                {
                    const auto& range = parameter->getNormalisableRange();
                    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
                    const auto value = range.snapToLegalValue (range.convertFrom0to1 (normalised));
                    child.setProperty (StateIds::paramValue, (double) value, nullptr);
                }
            }

            resetNode (child, apvts);
        }
    }
} // namespace

void migrateFilterOffSentinels (juce::ValueTree& tree)
{
    if (!tree.isValid() || tree.hasProperty (StateIds::filterOffSentinelsVersion))
        return;

    migrateNode (tree);
    tree.setProperty (StateIds::filterOffSentinelsVersion, 1, nullptr);
}

void removeInstanceProperties (juce::ValueTree& tree)
{
    tree.removeProperty (StateIds::isStateA, nullptr);
    tree.removeProperty (StateIds::presetName, nullptr);
}

void removeNonSlotState (juce::ValueTree& tree)
{
    removeInstanceProperties (tree);
    removeParamChild (tree, ParameterIds::bypassOn);
}

void removeParamChild (juce::ValueTree& tree, const juce::String& id)
{
    for (auto i = tree.getNumChildren(); --i >= 0;)
        if (isParamWithId (tree.getChild (i), id))
            tree.removeChild (i, nullptr);
}

bool copyParamChild (const juce::ValueTree& from, juce::ValueTree& to, const juce::String& id)
{
    removeParamChild (to, id);

    for (const auto& child : from)
    {
        if (isParamWithId (child, id))
        {
            to.appendChild (child.createCopy(), nullptr);
            return true;
        }
    }

    return false;
}

void resetParamsToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& apvts)
{
    resetNode (tree, apvts);
}

void removeNonFiniteParamValues (juce::ValueTree& tree)
{
    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);

        if (child.hasType (StateIds::paramTag) && child.hasProperty (StateIds::paramValue)
            && !std::isfinite ((float) (double) child.getProperty (StateIds::paramValue)))
            tree.removeChild (i, nullptr);
    }
}
