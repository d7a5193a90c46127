#pragma once

#include "editor/TrimbelAudioProcessorEditor.h"
#include "engine/TrimbelAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace EditorTest
{
    /** A parameter's plain value as stored in a slot's state, or NaN when the slot has none. */
    inline float storedSlotValue (TrimbelAudioProcessor& processor, int slot, const char* id)
    {
        juce::ValueTree tree;

        if (!processor.getSlotStateTree (slot, tree))
            return std::nanf ("");

        const auto child = tree.getChildWithProperty ("id", juce::String (id));
        return child.isValid() ? (float) child.getProperty ("value") : std::nanf ("");
    }

    /** Counts the change gestures of every parameter of a processor, as a host would see them. */
    class GestureCounter : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit GestureCounter (juce::AudioProcessor& processorToWatch);
        ~GestureCounter() override;

        /** Gestures begun and not yet ended, summed over all parameters. */
        int openGestures() const;
        std::map<juce::String, int> openByParameter() const { return open; }

    private:
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

        juce::AudioProcessor& processor;
        std::map<juce::String, int> open;
    };

    /** A real processor with its editor, deleted as the framework deletes it. */
    class EditorFixture : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        void createEditor();
        void destroyEditor();

        /** Runs the editor's timer body as if more than 16 ms had passed since the last meter tick. */
        void tickPastMeterGate();

        /** Sets a parameter from outside (host automation) by its ID, in its own units. */
        void setParameter (const char* id, float plainValue);
        float plainValue (const char* id);

        /** Runs the message loop for a while. */
        static void pump (int ms = 40);

        /** Runs the message loop until done() holds, with a deadline that only ends a wait for
            something that never comes; true when it held. Wait this way for anything that
            timers or posted messages bring about. */
        static bool pumpUntil (const std::function<bool()>& done);

        std::unique_ptr<TrimbelAudioProcessor> processor;
        std::unique_ptr<TrimbelAudioProcessorEditor> editor;
    };

    /** A left click through the component's own handlers, as the framework delivers it. */
    void click (juce::Component& component);

    /** The editor (or any component) painted into an image, also written as <name>.png into the
        test render folder. */
    juce::Image renderToPng (juce::Component& component, const juce::String& name);
} // namespace EditorTest
