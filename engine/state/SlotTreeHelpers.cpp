/*
 * Edits parameter trees for the A/B slots and reduces outside trees to the known parameters.
 * knownParameterState builds a fresh tree in two passes over the direct children. The first pass
 * maps each child to a parameter index and records the last child for each parameter. The second
 * copies only those children's ids and finite values. Migration and resetting walk the tree
 * recursively through the anonymous helpers, while the remove and copy functions touch direct
 * children only.
 */
#include "SlotTreeHelpers.h"

#include "StateIds.h"
#include "XmlInputGuard.h"
#include "engine/params/ParameterIds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
    // Requires the PARAM type as well as the id, so other nodes that carry an "id" property are
    // never matched.
    bool isParamWithId (const juce::ValueTree& node, const juce::String& id)
    {
        return node.hasType (StateIds::paramTag) && node.getProperty (StateIds::paramId).toString() == id;
    }

    // ValueTree shares its data, so edits through this by-value copy reach the caller's tree.
    void migrateNode (juce::ValueTree node)
    {
        if (node.hasType (StateIds::paramTag))
        {
            const auto id = node.getProperty (StateIds::paramId).toString();
            const auto value = (float) (double) node.getProperty (StateIds::paramValue);

            // Only values within 0.0001 of an old sentinel change: HPF 10 becomes 0 and LPF 20000
            // becomes 20001, while HPF 10.5 stays as it is.
            if (id == ParameterIds::hpfHz && std::abs (value - 10.0f) <= 0.0001f)
                node.setProperty (StateIds::paramValue, 0.0, nullptr);
            else if (id == ParameterIds::lpfHz && std::abs (value - 20000.0f) <= 0.0001f)
                node.setProperty (StateIds::paramValue, 20001.0, nullptr);
        }

        // Recurses into every child, so PARAM nodes at any depth are migrated.
        for (auto child : node)
            migrateNode (child);
    }

    void resetNode (juce::ValueTree node, juce::AudioProcessorValueTreeState& apvts)
    {
        for (auto child : node)
        {
            if (child.hasType (StateIds::paramTag))
            {
                // A PARAM whose id the apvts does not know keeps its value.
                if (auto* parameter = apvts.getParameter (child.getProperty (StateIds::paramId).toString()))
                {
                    const auto& range = parameter->getNormalisableRange();
                    // The default is clamped to 0..1, mapped through the range and snapped to a
                    // legal value. For example, a normalised default of 0 on a 20..20000 range
                    // writes 20.
                    const auto normalised = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
                    const auto value = range.snapToLegalValue (range.convertFrom0to1 (normalised));
                    child.setProperty (StateIds::paramValue, (double) value, nullptr);
                }
            }

            resetNode (child, apvts);
        }
    }
} // namespace

// What knownParameterState keeps, written by any of our writers, passes the readers' guard: the
// root and a PARAM per parameter, at most two attributes apiece, five names (root, marker, PARAM,
// "id", "value") and numbers alone as values.
static_assert (1 + ParameterIds::numRaw <= XmlInputGuard::documentLimits.maxElementTags);
static_assert (2 <= XmlInputGuard::maxAttributesPerElement && 5 <= XmlInputGuard::maxDistinctNames);

juce::ValueTree knownParameterState (const juce::ValueTree& tree)
{
    if (!tree.isValid())
        return {};

    // The last direct child that names a parameter decides its value, as in the framework.
    const auto numChildren = tree.getNumChildren();
    // parameterOfChild holds each child's index into ParameterIds::raw, or -1 for a child that
    // names no known parameter; lastChild holds, per parameter, the last child that names it.
    std::vector<int> parameterOfChild ((size_t) numChildren, -1);
    std::array<int, ParameterIds::numRaw> lastChild;
    lastChild.fill (-1);

    for (int i = 0; i < numChildren; ++i)
    {
        const auto id = tree.getChild (i).getProperty (StateIds::paramId).toString();
        // A linear search over the fixed list of raw ids, once per child.
        const auto known = std::find_if (ParameterIds::raw.begin(), ParameterIds::raw.end(), [&id] (const char* raw)
            { return id == raw; });

        if (known != ParameterIds::raw.end())
        {
            const auto parameter = (int) (known - ParameterIds::raw.begin());
            parameterOfChild[(size_t) i] = parameter;
            lastChild[(size_t) parameter] = i;
        }
    }

    juce::ValueTree known (tree.getType());

    // The marker is copied as 1 whatever value it held, so a tree that was already migrated is
    // never migrated again.
    if (tree.hasProperty (StateIds::filterOffSentinelsVersion))
        known.setProperty (StateIds::filterOffSentinelsVersion, 1, nullptr);

    for (int i = 0; i < numChildren; ++i)
    {
        const auto parameter = parameterOfChild[(size_t) i];

        // Skips unknown children and earlier duplicates. If children 0 and 3 both name one
        // parameter, only child 3 is kept, and at its own position in the order.
        if (parameter < 0 || lastChild[(size_t) parameter] != i)
            continue;

        const auto child = tree.getChild (i);
        juce::ValueTree param (StateIds::paramTag);
        param.setProperty (StateIds::paramId, ParameterIds::raw[(size_t) parameter], nullptr);

        // Without a value the framework gives the parameter its default; a value that is no
        // number ("nan", "inf") is dropped, so the parameter keeps what it had. A number is
        // rounded to float as the parameter would, so that its written text reads back the same.
        if (child.hasProperty (StateIds::paramValue))
        {
            const auto value = (float) (double) child.getProperty (StateIds::paramValue);

            if (!std::isfinite (value))
                continue;

            param.setProperty (StateIds::paramValue, (double) value, nullptr);
        }

        known.appendChild (param, nullptr);
    }

    return known;
}

void migrateFilterOffSentinels (juce::ValueTree& tree)
{
    // The marker protects current trees: without it, a tree whose HPF was really set to 10 Hz
    // would be switched to OFF.
    if (!tree.isValid() || tree.hasProperty (StateIds::filterOffSentinelsVersion))
        return;

    migrateNode (tree);
    // The marker is set only after the walk, so a tree carrying it has every nested PARAM
    // converted.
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
    // Counts down so that removing a child does not shift the indexes still to be checked; every
    // match is removed, not just the first.
    for (auto i = tree.getNumChildren(); --i >= 0;)
        if (isParamWithId (tree.getChild (i), id))
            tree.removeChild (i, nullptr);
}

bool copyParamChild (const juce::ValueTree& from, juce::ValueTree& to, const juce::String& id)
{
    // Removing first means that a source without the PARAM leaves `to` without it too; only the
    // first match in `from` is copied.
    removeParamChild (to, id);

    for (const auto& child : from)
    {
        if (isParamWithId (child, id))
        {
            // createCopy gives `to` its own node, so later edits in either tree stay out of the
            // other.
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
