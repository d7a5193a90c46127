#pragma once

#include "dsp/SignalChain.h"
#include "params/ChainSettingsCache.h"
#include "params/ParameterIds.h"
#include "state/HostStateChunk.h"
#include "state/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <optional>
#include <vector>

/** The plug-in's processor: identity, buses, parameters, signal chain, A/B slots and presets. */
class TrimbelAudioProcessor : public juce::AudioProcessor,
                              public juce::ChangeBroadcaster,
                              public juce::Timer,
                              public juce::AsyncUpdater,
                              public juce::AudioProcessorValueTreeState::Listener
{
public:
    TrimbelAudioProcessor();
    ~TrimbelAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Queues one change message for the editor; callable from any thread. */
    void postStateChange();

    // ---- The user's actions and the host (TrimbelAudioProcessorUserActions.cpp)

    /** What the host saves besides the live parameter values, as it stands now: the host state
        with the stored blob of the slot that does not play, and none for the slot that plays. */
    HostStateChunk captureNonParameterState();

    /** Bracket one action of the user in the editor, on the message thread; they nest. When the
        outermost action ends having changed what the host saves besides the parameter values,
        the host is told once, so that it asks to save the project. What the host does itself (a
        state it loads) and the first preset load are never announced. */
    void beginUserAction() noexcept;
    void endUserAction() noexcept;

    // ---- A/B slots (TrimbelAudioProcessorSlots.cpp). Slot 0 is A, 1 is B; indices are clamped.

    /** Makes slot A (or B) active; when it has no state, the active slot stays and a change is posted. */
    void switchToStateA();
    void switchToStateB();

    /** Copies state, name, flags and baseline of one slot onto the other; true when nothing failed. */
    bool copySlot (int from, int to);

    /** Gives the slot every parameter's default (the live bypass stays), "Factory/Default" and a
        clean baseline of the defaults. */
    bool resetSlotToDefaults (int slot);

    /** The slot's blob; for the active slot the live parameters, including changes not yet
        written into the tree. False when there is no valid state. */
    bool getSlotState (int slot, juce::MemoryBlock& out);

    /** Stores a blob for the slot and applies it when the slot is active; name, flags and
        baseline stay. False for an invalid blob. */
    bool setSlotState (int slot, const juce::MemoryBlock& blob);

    /** Sets the slot's preset key, dirty flag and baseline (clamped; missing values read 0). */
    void setSlotInfo (int slot, const juce::String& presetName, bool dirty, bool hasBaseline,
        const std::vector<float>& baseline);

    /** The slot's state as a tree without the instance-wide parts; invalid and false on failure. */
    bool getSlotStateTree (int slot, juce::ValueTree& out);

    void setSlotPresetName (int slot, const juce::String& name);
    void setSlotPresetNames (const juce::String& a, const juce::String& b);
    void getSlotPresetNames (juce::String& a, juce::String& b);

    /** True for a blob of 1 to 1,048,576 bytes that parses into a tree of the live tree's type. */
    bool isValidStateBlob (const juce::MemoryBlock& blob) const;

    /** The live parameters as a slot blob; empty if they cannot be serialised. */
    void captureCurrentState (juce::MemoryBlock& out);

    /** Sets the live parameters from a slot blob, keeping the live bypass; posts a change whether
        or not the blob was valid. */
    bool applyStateBlob (const juce::MemoryBlock& blob);

    /** Once per instance, on the first prepareToPlay: gives every empty slot the live state. */
    void initialiseEmptySlots();

    // ---- Baselines and dirty tracking

    /** Takes the tracked parameters' current values as the slot's baseline; the slot is clean. */
    void captureSlotBaseline (int slot);

    /** Recomputes the slot's dirty flag against its baseline; posts when the flag flips. */
    void updateSlotDirty (int slot);

    /** The slot's baseline as stored in the host state. */
    juce::String formatSlotBaseline (int slot) const;

    /** Sets the slot's baseline values from an attribute of a host state element. */
    void readSlotBaseline (int slot, const juce::XmlElement& state, const juce::String& attributeName);

    juce::AudioProcessorValueTreeState apvts;

    /** Raw parameter values in the order of ParameterIds::raw; null when an ID is missing. */
    std::array<std::atomic<float>*, ParameterIds::numRaw> rawParameters {};

    // Meter positions 0..1 and the activity flag: written by the audio thread and the processor's
    // timer, read by the editor.
    std::atomic<float> inputMeterLevel { 0.0f }, outputMeterLevel { 0.0f };
    std::atomic<bool> audioActive { false };

    // Held linear peaks behind the meters, and the times (seconds) of the end of the last block
    // and of the timer's last meter decay.
    std::atomic<float> inputPeak { 0.0f }, outputPeak { 0.0f };
    std::atomic<double> lastAudioTime { 0.0 }, lastMeterDecayTime { 0.0 };

    std::atomic<bool> isStateA { true };
    std::atomic<bool> slotDirty[2] { false, false };
    std::atomic<float> slotBaselines[2][ParameterIds::numTracked] {};
    std::atomic<bool> slotHasBaseline[2] { false, false };
    std::atomic<bool> uiShortcutsEnabled { true };

    std::unique_ptr<PresetManager> presetManager;

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;

    /** The host state's keys, flags and baselines, the playing slot and the shortcut switch, as
        they stand after any pending dirty re-check; no blobs. */
    HostStateChunk readHostStateWithoutBlobs();

    /** Runs the dirty re-check that parameterChanged deferred to the message thread. */
    void handlePendingDirtyCheck();
    void switchToSlot (int target);
    int activeSlot() const noexcept;

    /** A preset was loaded: the active slot takes its key and a new baseline. */
    void onPresetLoaded (const juce::String& key);

    bool hostIsRolling() const;
    void feedMeters (const BlockPeaks& peaks, int numSamples) noexcept;
    void decayMeters (double nowSeconds) noexcept;

    juce::SpinLock slotStateLock;
    juce::MemoryBlock slotStates[2];
    bool slotsInitialised = false;

    juce::SpinLock slotNameLock;
    juce::String slotPresetNames[2] { "Factory/Default", "Factory/Default" };

    std::array<juce::String, ParameterIds::numTracked> trackedParameterIds;
    std::array<juce::RangedAudioParameter*, ParameterIds::numTracked> trackedParameters {};

    std::atomic<juce::uint32> dirtySuppressUntilMs { 0 };

    // Set by parameterChanged, which may run on the audio thread and so only raises this flag;
    // the timer does the comparison and the notification on the message thread.
    std::atomic<bool> dirtyCheckPending { false };

    // Raised while a slot, host state or preset is being applied: processBlock passes audio
    // through and the dirty tracking ignores the parameter updates that the apply causes.
    std::atomic<bool> stateRestoreInProgress { false };
    std::atomic<bool> ignoreParameterChanges { false };

    std::atomic<bool> changePending { false };

    // Message thread only: how deep the user's actions nest, and what the host saved besides the
    // parameter values when the outermost one began (nothing when that could not be read).
    int userActionDepth = 0;
    std::optional<HostStateChunk> stateBeforeUserAction;

    SignalChain signalChain;
    ChainSettingsCache chainSettings; // audio thread only
    int preparedBlockSize = 0;
    int meterReleaseBlockSize = -1;
    float meterReleaseFactor = 1.0f;

    friend struct TrimbelAudioProcessorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrimbelAudioProcessor)
};
