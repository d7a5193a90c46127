// The user's actions in the editor and what the host hears of them. A VST3 host learns of a
// change to the saved state that moves no parameter only through setDirty, which the framework
// sends for a non-parameter state change; without it a host closes a project without asking and
// drops the change.

#include "TrimbelAudioProcessor.h"

#include "platform/MessageThread.h"

#include <cstring>

namespace
{
    // The framework's own comparison passes null to memcmp for an empty block.
    bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
    {
        return a.getSize() == b.getSize() && (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
    }

    bool sameHostState (const HostStateChunk& a, const HostStateChunk& b)
    {
        for (int slot = 0; slot < 2; ++slot)
            if (a.presetNames[slot] != b.presetNames[slot] || a.dirty[slot] != b.dirty[slot] || a.hasBaseline[slot] != b.hasBaseline[slot]
                || a.baselines[slot] != b.baselines[slot] || !sameBytes (a.blobs[slot], b.blobs[slot]))
                return false;

        return a.isStateA == b.isStateA && a.uiShortcutsEnabled == b.uiShortcutsEnabled;
    }
} // namespace

HostStateChunk TrimbelAudioProcessor::captureNonParameterState()
{
    auto state = readHostStateWithoutBlobs();

    // The playing slot's stored state is replaced by the live parameters whenever the host saves.
    const auto other = state.isStateA ? 1 : 0;
    const juce::SpinLock::ScopedLockType lock (slotStateLock);
    state.blobs[other].replaceAll (slotStates[other].getData(), slotStates[other].getSize());
    return state;
}

void TrimbelAudioProcessor::beginUserAction() noexcept
{
    if (!isMessageThread())
        return;

    // The editor calls this from a constructor in its mouse and key handling: nothing may throw
    // into the host. A state that could not be read counts as changed at the end, so that the
    // host still asks before it drops the user's work.
    if (userActionDepth == 0)
    {
        try
        {
            stateBeforeUserAction = captureNonParameterState();
        }
        catch (...)
        {
            stateBeforeUserAction.reset();
        }
    }

    ++userActionDepth;
}

void TrimbelAudioProcessor::endUserAction() noexcept
{
    if (!isMessageThread() || userActionDepth == 0 || --userActionDepth > 0)
        return;

    try
    {
        if (!stateBeforeUserAction.has_value() || !sameHostState (captureNonParameterState(), *stateBeforeUserAction))
            updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
    }
    catch (...)
    {
    }

    stateBeforeUserAction.reset();
}
