#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Edits of a parameter tree ("PARAM" children with "id" and "value") used by the A/B slots. */

/** What the plug-in keeps of a parameter tree from outside (a preset file, a slot blob, a host
    chunk): a tree of the same type with the filter marker when the tree has it, and one "PARAM"
    per parameter the tree names, in the tree's order. A parameter takes its value the way the
    framework's parameter tree would, from the last direct child with its "id"; a child without
    a value is kept without one (the parameter takes its default) and one whose value is no
    finite number is left out. Everything else is dropped, so what is kept is small and can
    always be written and read back. */
juce::ValueTree knownParameterState (const juce::ValueTree& tree);

/** Converts a tree written when 10 Hz meant HPF off and 20000 Hz meant LPF off to the current
    OFF values (0 and 20001) and marks it; a marked tree is left alone. */
void migrateFilterOffSentinels (juce::ValueTree& tree);

/** Removes the properties "isStateA" and "presetName", which belong to the instance and never to
    a stored parameter state. */
void removeInstanceProperties (juce::ValueTree& tree);

/** Removes what belongs to the instance rather than to a slot: the instance properties and the
    "bypassOn" PARAM. */
void removeNonSlotState (juce::ValueTree& tree);

/** Removes every direct PARAM child whose id is exactly `id`. */
void removeParamChild (juce::ValueTree& tree, const juce::String& id);

/** Replaces the PARAM `id` of `to` by a copy of the one in `from`, appended last; false (and `to`
    without that PARAM) when `from` has none. */
bool copyParamChild (const juce::ValueTree& from, juce::ValueTree& to, const juce::String& id);

/** Sets the value of every PARAM, at any depth, that names a parameter of `apvts` to its default. */
void resetParamsToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& apvts);
