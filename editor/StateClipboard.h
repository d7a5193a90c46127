#pragma once

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <vector>

/** One copied A/B slot: its state blob, preset key, dirty flag and baseline. */
struct StateClipboardContent
{
    juce::MemoryBlock data;
    juce::String presetName;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;
};

/** The state clipboard that every plug-in instance in the host process shares, so that a slot
    copied in one window can be pasted in another. It lives in memory only and never leaves the
    process. Every field is read and written under its lock; callers copy the content out before
    they parse it, so no parsing ever happens while the lock is held. Never used by the audio
    thread. */
class StateClipboard
{
public:
    /** Replaces the whole content. */
    void store (const StateClipboardContent& content);

    /** A copy of the whole content. */
    StateClipboardContent copyContent() const;

    /** A copy of the state blob alone (empty until the first store). */
    juce::MemoryBlock copyData() const;

    /** Forgets the content, as if nothing had ever been copied. */
    void clear();

private:
    mutable juce::CriticalSection lock;
    juce::MemoryBlock data;
    juce::String presetName;
    bool dirty = false;
    bool hasBaseline = false;
    std::vector<float> baseline;
};

/** The process-wide clipboard, created on first use. */
StateClipboard& getStateClipboard();

/** True when blob can be pasted into a slot of a processor whose parameter tree has type
    treeType: 1 to 1,048,576 bytes of the framework's binary XML holding a tree of that type. */
bool isPastableStateBlob (const juce::MemoryBlock& blob, const juce::Identifier& treeType);
