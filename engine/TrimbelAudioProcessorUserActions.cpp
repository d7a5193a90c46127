// The user's actions in the editor and what the host hears of them. A VST3 host learns of a
// change to the saved state that moves no parameter only through setDirty, which the framework
// sends for a non-parameter state change; without it a host closes a project without asking and
// drops the change.

#include "TrimbelAudioProcessor.h"

namespace
{
    bool isMessageThread()
    {
        auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        return messageManager != nullptr && messageManager->isThisTheMessageThread();
    }
} // namespace

NonParameterState TrimbelAudioProcessor::captureNonParameterState()
{
    // A parameter change that the timer has not looked at yet may still flip a dirty flag.
    handlePendingDirtyCheck();

    NonParameterState state;
    state.isStateA = isStateA.load();
    state.uiShortcutsEnabled = uiShortcutsEnabled.load();
    getSlotPresetNames (state.presetNames[0], state.presetNames[1]);

    for (size_t slot = 0; slot < 2; ++slot)
    {
        state.dirty[slot] = slotDirty[slot].load();
        state.hasBaseline[slot] = slotHasBaseline[slot].load();

        for (size_t i = 0; i < state.baselines[slot].size(); ++i)
            state.baselines[slot][i] = slotBaselines[slot][i].load();
    }

    // The playing slot's stored state is replaced by the live parameters whenever the host saves.
    const auto other = state.isStateA ? 1 : 0;
    const juce::SpinLock::ScopedLockType lock (slotStateLock);
    state.otherSlotState.replaceAll (slotStates[other].getData(), slotStates[other].getSize());
    return state;
}

void TrimbelAudioProcessor::beginUserAction()
{
    if (!isMessageThread())
        return;

    if (userActionDepth++ == 0)
        stateBeforeUserAction = captureNonParameterState();
}

void TrimbelAudioProcessor::endUserAction()
{
    if (!isMessageThread() || userActionDepth == 0 || --userActionDepth > 0)
        return;

    // The editor calls this from a destructor: a failed comparison tells the host nothing rather
    // than ending the host.
    try
    {
        if (captureNonParameterState() != stateBeforeUserAction)
            updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
    }
    catch (...)
    {
    }

    stateBeforeUserAction = {};
}
