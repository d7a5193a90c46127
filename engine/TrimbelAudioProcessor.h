#pragma once

#include "params/ParameterIds.h"
#include "state/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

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

    /** Names a slot (0 is A, 1 is B) after the preset it holds. */
    void setSlotPresetName (int slot, const juce::String& name);

    /** Takes the slot's current values as the baseline that its dirty flag compares against. */
    void captureSlotBaseline (int slot);

    juce::AudioProcessorValueTreeState apvts;

    /** Raw parameter values in the order of ParameterIds::raw; null when an ID is missing. */
    std::array<std::atomic<float>*, ParameterIds::numRaw> rawParameters {};

    // Meter positions 0..1 and the activity flag: written by the audio thread and the processor's
    // timer, read by the editor.
    std::atomic<float> inputMeterLevel { 0.0f }, outputMeterLevel { 0.0f };
    std::atomic<bool> audioActive { false };

    std::atomic<bool> isStateA { true };
    std::atomic<bool> slotDirty[2] { false, false };
    std::atomic<float> slotBaselines[2][ParameterIds::numTracked] {};
    std::atomic<bool> slotHasBaseline[2] { false, false };
    std::atomic<bool> uiShortcutsEnabled { true };

    std::unique_ptr<PresetManager> presetManager;

private:
    void timerCallback() override;
    void handleAsyncUpdate() override;

    /** A preset was loaded: the active slot takes its key and a new baseline. */
    void onPresetLoaded (const juce::String& key);

    juce::SpinLock slotStateLock;
    juce::MemoryBlock slotStates[2];
    bool slotsInitialised = false;

    juce::SpinLock slotNameLock;
    juce::String slotPresetNames[2] { "Factory/Default", "Factory/Default" };

    std::array<juce::String, ParameterIds::numTracked> trackedParameterIds;
    std::array<juce::RangedAudioParameter*, ParameterIds::numTracked> trackedParameters {};

    std::atomic<juce::uint32> dirtySuppressUntilMs { 0 };

    // Raised while a slot, host state or preset is being applied: processBlock passes audio
    // through and the dirty tracking ignores the parameter updates that the apply causes.
    std::atomic<bool> stateRestoreInProgress { false };
    std::atomic<bool> ignoreParameterChanges { false };

    std::atomic<bool> changePending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrimbelAudioProcessor)
};
