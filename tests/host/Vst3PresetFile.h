#pragma once

#include <juce_core/juce_core.h>

/** A ".vstpreset" file in the layout of Steinberg's preset files: the "VST3" header with the
    format version, the component's class ID as 32 ASCII hex digits and the offset of the chunk
    list; the component state ("Comp") and the controller state ("Cont"); then the chunk list
    ("List") with each chunk's ID, offset and size. Numbers are little-endian. */
juce::MemoryBlock vst3PresetFile (const juce::String& classIdHex, const juce::MemoryBlock& componentState,
    const juce::MemoryBlock& controllerState);
