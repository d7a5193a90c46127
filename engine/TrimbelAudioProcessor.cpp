/*
 * Runs the plug-in's processor core. The constructor builds the parameter tree, caches raw and
 * tracked parameter pointers, listens to the tracked ones, creates the PresetManager, loads the
 * default preset and starts a 16 ms timer. processBlock cuts long host blocks into prepared-size
 * pieces, runs the signal chain, or passes audio through while a state is applied, and feeds the
 * meters. The timer runs the deferred dirty check and decays the meters once blocks stop arriving.
 * postStateChange folds any number of calls into one change message on the message thread.
 */
#include "TrimbelAudioProcessor.h"

#include "dsp/LevelMeter.h"
#include "editor/TrimbelAudioProcessorEditor.h"
#include "params/ChainSettingsReader.h"
#include "params/ParameterLayout.h"
#include "params/ParameterReading.h"

namespace
{
    constexpr const char* pluginName = "TRIMBEL";
    // 16 ms gives about 60 ticks a second, the same period decayMeters assumes as its first dt.
    constexpr int processorTimerMs = 16;

    double nowSeconds() noexcept
    {
        // A monotonic millisecond counter scaled to seconds, used only to compare times.
        return juce::Time::getMillisecondCounterHiRes() * 0.001;
    }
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

        // An ID with no parameter keeps a null entry, which updateSlotDirty skips and
        // captureSlotBaseline reads as 0.
        if (trackedParameters[i] != nullptr)
            apvts.addParameterListener (trackedParameterIds[i], this);
    }

    // The PresetManager gets pointers to both flags so a preset load can raise them as
    // applyStateBlob does.
    presetManager = std::make_unique<PresetManager> (apvts, "Zelmor-TRIMBEL", "TRIMBEL", &stateRestoreInProgress,
        &ignoreParameterChanges, std::bind_front (&TrimbelAudioProcessor::onPresetLoaded, this));
    presetManager->loadDefaultPreset();

    // Both times start at now, so the first timer tick sees a gap under 50 ms and does not decay
    // the meters.
    lastAudioTime = nowSeconds();
    lastMeterDecayTime = lastAudioTime.load();
    startTimer (processorTimerMs);
}

TrimbelAudioProcessor::~TrimbelAudioProcessor()
{
    // A queued change message is cancelled first so it is not delivered while the processor is
    // being torn down.
    cancelPendingUpdate();

    for (auto& id : trackedParameterIds)
        if (id.isNotEmpty())
            apvts.removeParameterListener (id, this);

    stopTimer();
    presetManager.reset();
}

const juce::String TrimbelAudioProcessor::getName() const { return pluginName; }

void TrimbelAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // This size is the chunk length processBlock cuts longer host blocks into.
    preparedBlockSize = SignalChain::workingBlockSize (samplesPerBlock);
    initialiseEmptySlots();

    inputPeak = 0.0f;
    outputPeak = 0.0f;
    inputMeterLevel = 0.0f;
    outputMeterLevel = 0.0f;
    lastAudioTime = nowSeconds();
    lastMeterDecayTime = lastAudioTime.load();

    signalChain.prepare (sampleRate, preparedBlockSize, readChainSettings (rawParameters));
    // -1 forces feedMeters to recompute the release factor on the first block, since the sample
    // rate may have changed.
    meterReleaseBlockSize = -1;
}

void TrimbelAudioProcessor::releaseResources()
{
    cancelPendingUpdate();
    changePending.store (false);
}

void TrimbelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    // Host blocks longer than prepared are cut into prepared-size blocks, each a complete call.
    const auto chunkSize = std::max (1, preparedBlockSize);
    const auto numSamples = buffer.getNumSamples();
    if (numSamples > chunkSize)
    {
        for (int offset = 0; offset < numSamples; offset += chunkSize)
        {
            // The chunk refers to the host's channel memory at the offset, without a copy; with
            // 1000 samples and a chunk size of 512 the calls get 512 and then 488 samples, and
            // each gets the whole MIDI buffer.
            juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                offset, std::min (chunkSize, numSamples - offset));
            processBlock (chunk, midi);
        }
        return;
    }

    // Only the first two channels are processed; for mono the right span is empty.
    const auto channels = std::min (buffer.getNumChannels(), 2);
    if (numSamples > 0 && channels > 0)
    {
        audioActive = hostIsRolling();

        const std::span<float> left (buffer.getWritePointer (0), (size_t) numSamples);
        const auto right = channels == 2 ? std::span<float> (buffer.getWritePointer (1), (size_t) numSamples)
                                         : std::span<float>();

        // While a state or preset is applied the audio passes through and only the meters move.
        const auto peaks = stateRestoreInProgress.load()
                               ? SignalChain::passThrough (ParameterReading::gainDb (rawParameters[ParameterIds::rawInputGain]), left, right)
                               : signalChain.process (chainSettings.read (rawParameters), left, right);
        feedMeters (peaks, numSamples);
    }

    // Each block that ends here, including every chunk, renews the time decayMeters measures from.
    lastAudioTime = nowSeconds();
}

bool TrimbelAudioProcessor::hostIsRolling() const
{
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
            return position->getIsPlaying() || position->getIsRecording();

    // Without a play head or position, audio is treated as rolling.
    return true;
}

void TrimbelAudioProcessor::feedMeters (const BlockPeaks& peaks, int numSamples) noexcept
{
    // The release factor depends only on the block length: worked out again when it changes.
    if (numSamples != meterReleaseBlockSize)
    {
        meterReleaseBlockSize = numSamples;
        // The factor also depends on the sample rate, which prepareToPlay covers by resetting the
        // cached length.
        meterReleaseFactor = LevelMeter::releaseFactor (signalChain.getSampleRate(), numSamples);
    }

    const auto input = LevelMeter::holdPeak (inputPeak.load(), peaks.input, meterReleaseFactor);
    const auto output = LevelMeter::holdPeak (outputPeak.load(), peaks.output, meterReleaseFactor);
    inputPeak = input;
    outputPeak = output;
    inputMeterLevel = LevelMeter::levelForPeak (input);
    outputMeterLevel = LevelMeter::levelForPeak (output);
}

void TrimbelAudioProcessor::decayMeters (double now) noexcept
{
    const auto sinceAudio = now - lastAudioTime.load();
    // After 200 ms without a block, audio counts as inactive.
    if (sinceAudio >= 0.2)
        audioActive = false;

    // While blocks keep arriving the audio thread drives the meters.
    if (sinceAudio < 0.05)
    {
        lastMeterDecayTime = now;
        return;
    }

    const auto lastDecay = lastMeterDecayTime.load();
    // Without an earlier decay time, one 60 Hz tick is assumed.
    const auto dt = lastDecay > 0.0 ? now - lastDecay : 1.0 / 60.0;
    lastMeterDecayTime = now;

    const auto g = LevelMeter::timerDecay (dt);
    const auto input = inputPeak.load() * g;
    const auto output = outputPeak.load() * g;

    // Both meters snap to zero only when both fall below silentPeak; if either is above it, both
    // keep decaying.
    if (input < LevelMeter::silentPeak && output < LevelMeter::silentPeak)
    {
        inputPeak = 0.0f;
        outputPeak = 0.0f;
        inputMeterLevel = 0.0f;
        outputMeterLevel = 0.0f;
        return;
    }

    inputPeak = input;
    outputPeak = output;
    inputMeterLevel = LevelMeter::levelForPeak (input);
    outputMeterLevel = LevelMeter::levelForPeak (output);
}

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

    // Mono or stereo, with the input matching the output; for example, mono in and stereo out is
    // rejected.
    return (channels == 1 || channels == 2) && layouts.getMainInputChannelSet() == output;
}

void TrimbelAudioProcessor::postStateChange()
{
    // exchange returns the earlier value, so only the first post since the last message triggers
    // an update.
    if (changePending.exchange (true))
        return;

    triggerAsyncUpdate();
}

void TrimbelAudioProcessor::handleAsyncUpdate()
{
    // The flag is cleared before sending, so a post made while listeners handle this message
    // queues a new one.
    changePending.store (false);
    sendChangeMessage();
}

void TrimbelAudioProcessor::onPresetLoaded (const juce::String& key)
{
    const int slot = isStateA.load() ? 0 : 1;
    setSlotPresetName (slot, key);
    // The slot's baseline is taken after its name is set, so the newly loaded preset starts clean.
    captureSlotBaseline (slot);
    postStateChange();
}

void TrimbelAudioProcessor::timerCallback()
{
    handlePendingDirtyCheck();
    decayMeters (nowSeconds());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TrimbelAudioProcessor();
}
