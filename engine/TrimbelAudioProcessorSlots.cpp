// The processor's A/B slots, their baselines and dirty flags, and the host state chunk. The tree,
// blob and chunk logic that needs no processor lives in engine/state/.

#include "TrimbelAudioProcessor.h"

#include "state/BaselineText.h"
#include "state/DirtyComparison.h"
#include "state/HostStateChunk.h"
#include "state/SlotBlob.h"
#include "state/SlotTreeHelpers.h"
#include "state/StateIds.h"

#include <algorithm>

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    // Parameter changes reported while a baseline is being read are not tracked; the guard only
    // has to outlast the capture itself.
    constexpr juce::uint32 baselineCaptureGuardMs = 200;

    int clampSlot (int slot) noexcept { return slot <= 0 ? 0 : 1; }

    // The framework's copy assignment passes null to memcpy when the source block is empty.
    void copyBlock (juce::MemoryBlock& to, const juce::MemoryBlock& from)
    {
        to.replaceAll (from.getData(), from.getSize());
    }
} // namespace

int TrimbelAudioProcessor::activeSlot() const noexcept
{
    return isStateA.load (relaxed) ? 0 : 1;
}

//==================================================================================================
bool TrimbelAudioProcessor::isValidStateBlob (const juce::MemoryBlock& blob) const
{
    return SlotBlob::isValid (blob, apvts.state.getType());
}

void TrimbelAudioProcessor::captureCurrentState (juce::MemoryBlock& out)
{
    // copyState first writes parameter values that the tree has not caught up with yet.
    auto tree = apvts.copyState();
    tree.setProperty (StateIds::filterOffSentinelsVersion, 1, nullptr);
    removeNonSlotState (tree);
    out = SlotBlob::fromTree (tree);
}

bool TrimbelAudioProcessor::applyStateBlob (const juce::MemoryBlock& blob)
{
    // With both flags up, processBlock passes audio through and the parameter updates that
    // replaceState causes are not taken for user changes.
    stateRestoreInProgress.store (true, relaxed);
    ignoreParameterChanges.store (true, relaxed);

    const auto applied = [&]
    {
        auto tree = knownParameterState (SlotBlob::toTree (blob, apvts.state.getType()));

        if (!tree.isValid())
            return false;

        const auto live = apvts.copyState();
        migrateFilterOffSentinels (tree);
        removeNonSlotState (tree);

        // A slot never carries bypass: the live one stays.
        copyParamChild (live, tree, ParameterIds::bypassOn);

        apvts.replaceState (tree);
        return true;
    }();

    ignoreParameterChanges.store (false, relaxed);
    stateRestoreInProgress.store (false, relaxed);
    postStateChange();
    return applied;
}

void TrimbelAudioProcessor::initialiseEmptySlots()
{
    if (slotsInitialised)
        return;

    bool anyEmpty = false;
    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        anyEmpty = slotStates[0].isEmpty() || slotStates[1].isEmpty();
    }

    if (anyEmpty)
    {
        juce::MemoryBlock live;
        captureCurrentState (live);

        const juce::SpinLock::ScopedLockType lock (slotStateLock);

        for (auto& blob : slotStates)
            if (blob.isEmpty())
                copyBlock (blob, live);
    }

    slotsInitialised = true;
}

//==================================================================================================
void TrimbelAudioProcessor::switchToStateA() { switchToSlot (0); }
void TrimbelAudioProcessor::switchToStateB() { switchToSlot (1); }

void TrimbelAudioProcessor::switchToSlot (int target)
{
    const auto outgoing = activeSlot();

    if (target == outgoing)
        return;

    // A change still waiting for the timer belongs to the slot that is being left.
    handlePendingDirtyCheck();

    juce::MemoryBlock live, incoming;
    captureCurrentState (live);
    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);

        if (!live.isEmpty())
            copyBlock (slotStates[outgoing], live);

        copyBlock (incoming, slotStates[target]);
    }

    if (!applyStateBlob (incoming))
        return;

    isStateA.store (target == 0, relaxed);

    if (!slotHasBaseline[target].load (relaxed))
        captureSlotBaseline (target);

    updateSlotDirty (target);
    dirtySuppressUntilMs.store (0, relaxed);
    postStateChange();
}

bool TrimbelAudioProcessor::getSlotState (int slot, juce::MemoryBlock& out)
{
    slot = clampSlot (slot);

    if (slot == activeSlot())
    {
        captureCurrentState (out);
        return isValidStateBlob (out);
    }

    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        copyBlock (out, slotStates[slot]);
    }

    return isValidStateBlob (out);
}

bool TrimbelAudioProcessor::setSlotState (int slot, const juce::MemoryBlock& blob)
{
    slot = clampSlot (slot);

    // Only what the plug-in knows is kept, so whatever a slot holds can be switched to, saved
    // and read back.
    auto tree = knownParameterState (SlotBlob::toTree (blob, apvts.state.getType()));

    if (!tree.isValid())
        return false;

    removeNonSlotState (tree);
    const auto stored = SlotBlob::fromTree (tree);

    if (stored.isEmpty())
        return false;

    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        copyBlock (slotStates[slot], stored);
    }

    if (slot == activeSlot())
        return applyStateBlob (stored);

    postStateChange();
    return true;
}

void TrimbelAudioProcessor::setSlotInfo (int slot, const juce::String& presetName, bool dirty, bool hasBaseline,
    const std::vector<float>& baseline)
{
    slot = clampSlot (slot);
    setSlotPresetName (slot, presetName);

    for (size_t i = 0; i < (size_t) ParameterIds::numTracked; ++i)
        slotBaselines[slot][i].store (i < baseline.size() ? sanitiseBaselineValue (baseline[i]) : 0.0f, relaxed);

    slotHasBaseline[slot].store (hasBaseline, relaxed);
    slotDirty[slot].store (hasBaseline && dirty, relaxed);
    postStateChange();
}

bool TrimbelAudioProcessor::copySlot (int from, int to)
{
    from = clampSlot (from);
    to = clampSlot (to);

    if (from == to)
        return true;

    // The source's dirty flag must include a change that the timer has not looked at yet.
    handlePendingDirtyCheck();

    juce::MemoryBlock blob;

    if (!getSlotState (from, blob))
        return false;

    std::vector<float> baseline ((size_t) ParameterIds::numTracked);

    for (size_t i = 0; i < baseline.size(); ++i)
        baseline[i] = slotBaselines[from][i].load (relaxed);

    juce::String names[2];
    getSlotPresetNames (names[0], names[1]);
    const auto dirty = slotDirty[from].load (relaxed);
    const auto hasBaseline = slotHasBaseline[from].load (relaxed);

    if (!setSlotState (to, blob))
        return false;

    setSlotInfo (to, StateIds::presetKeyOrDefault (names[from]), dirty, hasBaseline, baseline);
    return true;
}

bool TrimbelAudioProcessor::resetSlotToDefaults (int slot)
{
    slot = clampSlot (slot);

    auto tree = apvts.copyState();
    resetParamsToDefaults (tree, apvts);
    removeNonSlotState (tree);
    const auto blob = SlotBlob::fromTree (tree);

    if (blob.isEmpty())
        return false;

    float defaults[ParameterIds::numTracked] {};

    for (size_t i = 0; i < trackedParameters.size(); ++i)
        if (auto* parameter = trackedParameters[i])
            defaults[i] = sanitiseBaselineValue (parameter->getDefaultValue());

    if (!setSlotState (slot, blob))
        return false;

    setSlotPresetName (slot, StateIds::defaultPresetKey);

    for (size_t i = 0; i < trackedParameters.size(); ++i)
        slotBaselines[slot][i].store (defaults[i], relaxed);

    slotHasBaseline[slot].store (true, relaxed);
    slotDirty[slot].store (false, relaxed);
    postStateChange();
    return true;
}

bool TrimbelAudioProcessor::getSlotStateTree (int slot, juce::ValueTree& out)
{
    out = juce::ValueTree();
    juce::MemoryBlock blob;

    if (!getSlotState (slot, blob))
        return false;

    auto tree = SlotBlob::toTree (blob, apvts.state.getType());

    if (!tree.isValid())
        return false;

    removeNonSlotState (tree);
    out = tree;
    return true;
}

void TrimbelAudioProcessor::setSlotPresetName (int slot, const juce::String& name)
{
    const auto key = StateIds::presetKeyOrDefault (name);
    const juce::SpinLock::ScopedLockType lock (slotNameLock);
    slotPresetNames[clampSlot (slot)] = key;
}

void TrimbelAudioProcessor::setSlotPresetNames (const juce::String& a, const juce::String& b)
{
    const auto keyA = StateIds::presetKeyOrDefault (a);
    const auto keyB = StateIds::presetKeyOrDefault (b);
    const juce::SpinLock::ScopedLockType lock (slotNameLock);
    slotPresetNames[0] = keyA;
    slotPresetNames[1] = keyB;
}

void TrimbelAudioProcessor::getSlotPresetNames (juce::String& a, juce::String& b)
{
    const juce::SpinLock::ScopedLockType lock (slotNameLock);
    a = slotPresetNames[0];
    b = slotPresetNames[1];
}

//==================================================================================================
void TrimbelAudioProcessor::captureSlotBaseline (int slot)
{
    slot = clampSlot (slot);

    const auto deadline = juce::Time::getMillisecondCounter() + baselineCaptureGuardMs;
    auto current = dirtySuppressUntilMs.load (relaxed);

    while (current < deadline && !dirtySuppressUntilMs.compare_exchange_weak (current, deadline, relaxed))
    {
    }

    for (size_t i = 0; i < trackedParameters.size(); ++i)
    {
        auto* parameter = trackedParameters[i];
        slotBaselines[slot][i].store (parameter != nullptr ? sanitiseBaselineValue (parameter->getValue()) : 0.0f,
            relaxed);
    }

    slotHasBaseline[slot].store (true, relaxed);
    slotDirty[slot].store (false, relaxed);
    dirtySuppressUntilMs.store (0, relaxed);
    postStateChange();
}

void TrimbelAudioProcessor::updateSlotDirty (int slot)
{
    slot = clampSlot (slot);

    if (!slotHasBaseline[slot].load (relaxed))
        return;

    bool dirty = false;

    for (size_t i = 0; i < trackedParameters.size() && !dirty; ++i)
        if (auto* parameter = trackedParameters[i])
            dirty = differsFromBaseline (*parameter, slotBaselines[slot][i].load (relaxed));

    if (slotDirty[slot].exchange (dirty, relaxed) != dirty)
        postStateChange();
}

void TrimbelAudioProcessor::parameterChanged (const juce::String& parameterID, float)
{
    // Host automation calls this on the audio thread: only atomics here. No allocation, no lock,
    // no post; the timer runs the comparison on the message thread within one tick.
    if (ignoreParameterChanges.load (relaxed) || stateRestoreInProgress.load (relaxed))
        return;

    // The clock is read only while a baseline capture has set a deadline.
    if (const auto deadline = dirtySuppressUntilMs.load (relaxed);
        deadline != 0 && (juce::int32) (deadline - juce::Time::getMillisecondCounter()) > 0)
        return;

    if (std::find (trackedParameterIds.begin(), trackedParameterIds.end(), parameterID) == trackedParameterIds.end())
        return;

    dirtyCheckPending.store (true, relaxed);
}

void TrimbelAudioProcessor::handlePendingDirtyCheck()
{
    if (dirtyCheckPending.exchange (false, relaxed))
        updateSlotDirty (activeSlot());
}

juce::String TrimbelAudioProcessor::formatSlotBaseline (int slot) const
{
    SlotBaseline values {};

    for (size_t i = 0; i < values.size(); ++i)
        values[i] = slotBaselines[clampSlot (slot)][i].load (relaxed);

    return formatBaselineText (values);
}

void TrimbelAudioProcessor::readSlotBaseline (int slot, const juce::XmlElement& state, const juce::String& attributeName)
{
    const auto values = parseBaselineText (state.getStringAttribute (attributeName));

    for (size_t i = 0; i < values.size(); ++i)
        slotBaselines[clampSlot (slot)][i].store (values[i], relaxed);
}

//==================================================================================================
HostStateChunk TrimbelAudioProcessor::readHostStateWithoutBlobs()
{
    // A parameter change that the timer has not looked at yet may still flip a dirty flag.
    handlePendingDirtyCheck();

    HostStateChunk chunk;
    chunk.isStateA = isStateA.load (relaxed);
    chunk.uiShortcutsEnabled = uiShortcutsEnabled.load (relaxed);
    getSlotPresetNames (chunk.presetNames[0], chunk.presetNames[1]);

    for (int slot = 0; slot < 2; ++slot)
    {
        chunk.dirty[slot] = slotDirty[slot].load (relaxed);
        chunk.hasBaseline[slot] = slotHasBaseline[slot].load (relaxed);

        for (size_t i = 0; i < chunk.baselines[slot].size(); ++i)
            chunk.baselines[slot][i] = slotBaselines[slot][i].load (relaxed);
    }

    return chunk;
}

void TrimbelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto chunk = readHostStateWithoutBlobs();

    // The active slot's stored blob is brought up to date with every save.
    juce::MemoryBlock live;
    captureCurrentState (live);
    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);

        if (!live.isEmpty())
            copyBlock (slotStates[chunk.isStateA ? 0 : 1], live);

        copyBlock (chunk.blobs[0], slotStates[0]);
        copyBlock (chunk.blobs[1], slotStates[1]);
    }

    destData = chunk.toBinary();
}

void TrimbelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto chunk = HostStateChunk::fromBinary (data, sizeInBytes);

    if (!chunk.has_value())
        return;

    // The wanted slot first, else the other one; a chunk from which neither can be applied is bad
    // host data and changes nothing at all.
    const auto wanted = chunk->isStateA ? 0 : 1;
    const auto applied = isValidStateBlob (chunk->blobs[wanted])       ? wanted
                         : isValidStateBlob (chunk->blobs[1 - wanted]) ? 1 - wanted
                                                                       : -1;
    if (applied < 0)
        return;

    // A slot the chunk cannot restore takes the other one whole, state, name, flags and
    // baseline, so both stay usable and no name comes back with another slot's values.
    if (const auto other = 1 - applied; !isValidStateBlob (chunk->blobs[other]))
    {
        copyBlock (chunk->blobs[other], chunk->blobs[applied]);
        chunk->presetNames[other] = chunk->presetNames[applied];
        chunk->dirty[other] = chunk->dirty[applied];
        chunk->hasBaseline[other] = chunk->hasBaseline[applied];
        chunk->baselines[other] = chunk->baselines[applied];
    }

    setSlotPresetNames (chunk->presetNames[0], chunk->presetNames[1]);
    uiShortcutsEnabled.store (chunk->uiShortcutsEnabled, relaxed);

    for (int slot = 0; slot < 2; ++slot)
    {
        slotDirty[slot].store (chunk->dirty[slot], relaxed);
        slotHasBaseline[slot].store (chunk->hasBaseline[slot], relaxed);

        for (size_t i = 0; i < chunk->baselines[slot].size(); ++i)
            slotBaselines[slot][i].store (chunk->baselines[slot][i], relaxed);
    }

    {
        const juce::SpinLock::ScopedLockType lock (slotStateLock);
        copyBlock (slotStates[0], chunk->blobs[0]);
        copyBlock (slotStates[1], chunk->blobs[1]);
    }

    if (!applyStateBlob (chunk->blobs[applied]))
        return;

    isStateA.store (applied == 0, relaxed);

    if (!slotHasBaseline[applied].load (relaxed))
        captureSlotBaseline (applied);

    updateSlotDirty (applied);
    dirtySuppressUntilMs.store (0, relaxed);
    postStateChange();
}
