#pragma once

#include "engine/TrimbelAudioProcessor.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/ProcessorHarness.h"

#include <functional>
#include <string>
#include <vector>

namespace StateTest
{
    /** Text in the binary-XML envelope the plug-in's state blobs use: magic, length, UTF-8 bytes and a
        terminating zero. Takes raw bytes, so a test can wrap text that is not valid UTF-8. */
    inline juce::MemoryBlock wrapBytes (const std::string& text)
    {
        juce::MemoryBlock out;
        const juce::uint32 magic = 0x21324356;
        const auto length = (juce::uint32) text.size();
        out.append (&magic, 4);
        out.append (&length, 4);
        out.append (text.data(), text.size());
        out.append ("", 1);
        return out;
    }

    inline juce::MemoryBlock wrapText (const juce::String& text) { return wrapBytes (text.toStdString()); }

    /** Sets a parameter to a value in its own units, as a host or the editor would. */
    inline void setValue (TrimbelAudioProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    /** A parameter's current value in its own units. */
    inline float valueOf (TrimbelAudioProcessor& processor, const char* id)
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }

    /** The values of the parameters a slot tracks, in their own units. */
    inline std::vector<float> parameterValues (TrimbelAudioProcessor& processor)
    {
        std::vector<float> values;

        for (auto* id : ParameterIds::tracked)
            values.push_back (valueOf (processor, id));

        return values;
    }

    /** A normalised baseline value for a value in a parameter's own units, not snapped to its step. */
    inline float baselineFor (TrimbelAudioProcessor& processor, const char* id, float value)
    {
        return processor.apvts.getParameter (id)->getNormalisableRange().convertTo0to1 (value);
    }

    /** Runs the message loop until `done` holds; the processor's timer and change messages are
        delivered meanwhile. The deadline only ends a wait for something that never comes. */
    inline bool pumpUntil (const std::function<bool()>& done)
    {
        return MessageLoop::runUntil (done);
    }

    /** One tick of the processor's timer, run here rather than waited for: a test that needs a
        tick to have happened cannot rely on the real timer within a fixed time on a busy machine. */
    inline void runProcessorTimer (TrimbelAudioProcessor& processor)
    {
        TrimbelAudioProcessorTestAccess::runTimer (processor);
    }

    /** Runs the message loop for a while: long enough for several processor timer ticks. */
    inline void pumpFor (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    /** Counts the change messages that the processor sends to its listeners. */
    class ChangeCounter : public juce::ChangeListener
    {
    public:
        explicit ChangeCounter (TrimbelAudioProcessor& p)
            : processor (p)
        {
            processor.addChangeListener (this);
        }
        ~ChangeCounter() override { processor.removeChangeListener (this); }

        /** Delivers what is queued now and returns the messages received since the last call. */
        int take()
        {
            processor.handleUpdateNowIfNeeded();
            processor.dispatchPendingMessages();
            return std::exchange (received, 0);
        }

        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++received; }

    private:
        TrimbelAudioProcessor& processor;
        int received = 0;
    };

    /** Everything a host state save records, plus the live bypass: equal snapshots mean that
        nothing observable changed. */
    inline juce::MemoryBlock snapshot (TrimbelAudioProcessor& processor)
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        const auto bypass = valueOf (processor, "bypassOn");
        chunk.append (&bypass, sizeof (bypass));
        return chunk;
    }
} // namespace StateTest
