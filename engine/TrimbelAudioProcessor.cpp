#include "TrimbelAudioProcessor.h"

#include "editor/TrimbelAudioProcessorEditor.h"
#include "params/ParameterLayout.h"

namespace
{
    constexpr const char* pluginName = "TRIMBEL";
    constexpr int processorTimerMs = 16;
} // namespace

TrimbelAudioProcessor::TrimbelAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr, "TRIMBELParamsV1", createParameterLayout())
{
    apvts.state.setProperty ("filterOffSentinelsVersion", 1, nullptr);

    for (size_t i = 0; i < ParameterIds::raw.size(); ++i)
        rawParameters[i] = apvts.getRawParameterValue (ParameterIds::raw[i]);

    for (size_t i = 0; i < ParameterIds::tracked.size(); ++i)
    {
        trackedParameterIds[i] = ParameterIds::tracked[i];
        trackedParameters[i] = apvts.getParameter (trackedParameterIds[i]);

        if (trackedParameters[i] != nullptr)
            apvts.addParameterListener (trackedParameterIds[i], this);
    }

    presetManager = std::make_unique<PresetManager> (apvts, "Zelmor-TRIMBEL", "TRIMBEL", &stateRestoreInProgress,
        &ignoreParameterChanges, std::bind_front (&TrimbelAudioProcessor::onPresetLoaded, this));
    presetManager->loadDefaultPreset();

    startTimer (processorTimerMs);
}

TrimbelAudioProcessor::~TrimbelAudioProcessor()
{
    cancelPendingUpdate();

    for (auto& id : trackedParameterIds)
        if (id.isNotEmpty())
            apvts.removeParameterListener (id, this);

    stopTimer();
    presetManager.reset();
}

const juce::String TrimbelAudioProcessor::getName() const { return pluginName; }

void TrimbelAudioProcessor::prepareToPlay (double, int)
{
    initialiseEmptySlots();
}

void TrimbelAudioProcessor::releaseResources()
{
    cancelPendingUpdate();
    changePending.store (false);
}

void TrimbelAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

double TrimbelAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TrimbelAudioProcessor::acceptsMidi() const { return false; }
bool TrimbelAudioProcessor::producesMidi() const { return false; }
bool TrimbelAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TrimbelAudioProcessor::createEditor()
{
    return new TrimbelAudioProcessorEditor (*this);
}

bool TrimbelAudioProcessor::hasEditor() const { return true; }

int TrimbelAudioProcessor::getNumPrograms() { return 1; }
int TrimbelAudioProcessor::getCurrentProgram() { return 0; }
void TrimbelAudioProcessor::setCurrentProgram (int) {}
const juce::String TrimbelAudioProcessor::getProgramName (int) { return {}; }
void TrimbelAudioProcessor::changeProgramName (int, const juce::String&) {}

bool TrimbelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();
    const auto channels = output.size();

    return (channels == 1 || channels == 2) && layouts.getMainInputChannelSet() == output;
}

void TrimbelAudioProcessor::postStateChange()
{
    if (changePending.exchange (true))
        return;

    triggerAsyncUpdate();
}

void TrimbelAudioProcessor::handleAsyncUpdate()
{
    changePending.store (false);
    sendChangeMessage();
}

void TrimbelAudioProcessor::onPresetLoaded (const juce::String& key)
{
    const int slot = isStateA.load() ? 0 : 1;
    setSlotPresetName (slot, key);
    captureSlotBaseline (slot);
    postStateChange();
}

void TrimbelAudioProcessor::timerCallback()
{
    handlePendingDirtyCheck();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TrimbelAudioProcessor();
}
