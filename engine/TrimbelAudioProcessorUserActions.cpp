// The user's actions in the editor and what the host hears of them. A VST3 host learns of a
// change to the saved state that moves no parameter only through setDirty, which the framework
// sends for a non-parameter state change; without it a host closes a project without asking and
// drops the change.

#include "TrimbelAudioProcessor.h"

#include "platform/MessageThread.h"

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
            stateBeforeUserActionKnown = true;
        }
        catch (...)
        {
            stateBeforeUserActionKnown = false;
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
        if (!stateBeforeUserActionKnown || captureNonParameterState() != stateBeforeUserAction)
            updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));

        stateBeforeUserAction = {};
    }
    catch (...)
    {
    }
}
