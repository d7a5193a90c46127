#pragma once

#include "BaselineText.h"
#include "StateIds.h"

#include <juce_core/juce_core.h>

#include <optional>

/** What the host keeps of an instance: both A/B slots with their preset keys, flags, baselines
    and blobs, the active slot and the keyboard-shortcut setting. Its bytes are the framework's
    binary XML around a "TRIMBELStateV1" element; hosts keep them for years. */
struct HostStateChunk
{
    static constexpr size_t maxChunkBytes = 0x400000;
    static constexpr int maxSlotTextChars = 0x200000;
    static constexpr const char* pluginVersion = "1.3.1";

    bool isStateA = true;
    bool uiShortcutsEnabled = true;
    juce::String presetNames[2] { StateIds::defaultPresetKey, StateIds::defaultPresetKey };
    bool dirty[2] {};
    bool hasBaseline[2] {};
    SlotBaseline baselines[2] {};
    juce::MemoryBlock blobs[2];

    /** The chunk's bytes, attributes in their fixed order. */
    juce::MemoryBlock toBinary() const;

    /** Reads a chunk; nothing when the bytes are no chunk at all (wrong size, no wrapper, bad XML,
        another root). Missing attributes take their defaults and unreadable slot texts give empty
        blobs; blobs come back normalised, names trimmed, baselines sanitised and a slot is only
        dirty when it has a baseline. */
    static std::optional<HostStateChunk> fromBinary (const void* data, int sizeInBytes);
};

/** The blob held by a slot's text in a chunk: empty when the text is empty, too long, not the
    framework's base64 form, or announces a size that is not a plain number of 1 to the slot blob
    limit (the announced size is checked before anything is allocated). */
void decodeSlotBlob (juce::MemoryBlock& out, const juce::String& text);

/** Keeps only what the plug-in knows of a blob that parses (knownParameterState); leaves other
    blobs as they are. */
void normaliseSlotBlob (juce::MemoryBlock& blob);
