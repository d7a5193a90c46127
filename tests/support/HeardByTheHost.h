#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

/** Records what a host hears of a processor: every parameter value it reports, and each change
    of its state that moves no parameter (what a VST3 host hears as setDirty), with whether all of
    those came on the message thread. */
class HeardByTheHost : private juce::AudioProcessorListener
{
public:
    explicit HeardByTheHost (juce::AudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        processor.addListener (this);
    }

    ~HeardByTheHost() override { processor.removeListener (this); }

    /** The values heard of the parameter with this ID, in order. */
    std::vector<float> valuesOf (const char* id) const
    {
        std::vector<float> values;

        for (const auto& [index, value] : parameterValues)
            if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]); p != nullptr && p->getParameterID() == id)
                values.push_back (value);

        return values;
    }

    size_t parameterChanges() const { return parameterValues.size(); }

    int stateChanges = 0;
    bool stateChangesOnMessageThread = true;

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        parameterValues.emplace_back (index, value);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (!details.nonParameterStateChanged)
            return;

        ++stateChanges;
        stateChangesOnMessageThread = stateChangesOnMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    juce::AudioProcessor& processor;
    std::vector<std::pair<int, float>> parameterValues;
};
