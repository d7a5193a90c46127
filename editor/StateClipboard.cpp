/*
 * Keeps one process-wide copy of an A/B slot. store and the copy functions read or write every
 * field under one lock, getStateClipboard returns the single static instance, and
 * isPastableStateBlob hands its check to SlotBlob.
 */
#include "editor/StateClipboard.h"

#include "engine/state/SlotBlob.h"

namespace
{
    // The framework's copy assignment hands a null pointer to memcpy for an empty block.
    void copyBlock (juce::MemoryBlock& to, const juce::MemoryBlock& from)
    {
        to.replaceAll (from.getData(), from.getSize());
    }
} // namespace

void StateClipboard::store (const StateClipboardContent& content)
{
    // The lock covers the whole store, so a reader sees either all the old fields or all the new
    // ones.
    const juce::ScopedLock scopedLock (lock);
    copyBlock (data, content.data);
    presetName = content.presetName;
    dirty = content.dirty;
    hasBaseline = content.hasBaseline;
    baseline = content.baseline;
}

StateClipboardContent StateClipboard::copyContent() const
{
    StateClipboardContent content;
    // The result is default-constructed before the lock is taken, so only the field copies run
    // under the lock.
    const juce::ScopedLock scopedLock (lock);
    copyBlock (content.data, data);
    content.presetName = presetName;
    content.dirty = dirty;
    content.hasBaseline = hasBaseline;
    content.baseline = baseline;
    return content;
}

juce::MemoryBlock StateClipboard::copyData() const
{
    juce::MemoryBlock copy;
    const juce::ScopedLock scopedLock (lock);
    copyBlock (copy, data);
    return copy;
}

void StateClipboard::clear()
{
    // Storing default content leaves an empty blob, an empty name, both flags false and no
    // baseline.
    store ({});
}

StateClipboard& getStateClipboard()
{
    // A function-local static, created on the first call; C++ makes that first construction
    // thread-safe.
    static StateClipboard clipboard;
    return clipboard;
}

bool isPastableStateBlob (const juce::MemoryBlock& blob, const juce::Identifier& treeType)
{
    return SlotBlob::isValid (blob, treeType);
}
