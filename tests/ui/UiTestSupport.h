#pragma once

#include "support/StubAudioProcessor.h"
#include "ui/components/MillisecondClock.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace UiTest
{
    /** A made-up millisecond counter that tests move by hand. */
    struct FakeTime
    {
        juce::uint32 nowMs = 1000;

        /** A clock reading this time; the FakeTime must outlive it. */
        MillisecondClock clock()
        {
            return MillisecondClock { [this]
                { return nowMs; } };
        }
    };

    /** A mouse event on component at pos, as the framework would deliver it. */
    juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> pos,
        juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
        int clicks = 1, juce::Point<float> downPos = {}, bool dragged = false, juce::uint32 eventTimeMs = 0);

    /** A vertical wheel movement. */
    juce::MouseWheelDetails wheel (float deltaY, bool reversed = false);

    juce::ModifierKeys leftButton (int extraFlags = 0);

    /** A minimal processor holding one parameter; records the gestures and values the parameter
        sees, as a host would. */
    class ParameterHarness : public StubAudioProcessor,
                             private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit ParameterHarness (std::unique_ptr<juce::RangedAudioParameter> parameter);
        ~ParameterHarness() override;

        juce::RangedAudioParameter& parameter() { return *param; }

        /** "begin", "end" or "value" in the order they arrived. */
        std::vector<std::string> events;
        int openGestures = 0;
        int maxOpenGestures = 0;
        int gestureCount = 0;

    private:
        void parameterValueChanged (int, float) override;
        void parameterGestureChanged (int, bool starting) override;

        juce::RangedAudioParameter* param = nullptr;
    };

    /** Records begin/end calls of a component's gesture callbacks. */
    struct GestureLog
    {
        std::vector<std::string> events;
        int open = 0;
        int maxOpen = 0;
        int begins = 0;

        std::function<void()> begin();
        std::function<void()> end();
    };

    /** Paints component (and its children) over a solid background into an image of its size. */
    juce::Image render (juce::Component& component, juce::Colour background = juce::Colour (0xFF202020));

    /** Renders component and writes it as <name>.png into the test render folder. */
    juce::Image renderToPng (juce::Component& component, const juce::String& name,
        juce::Colour background = juce::Colour (0xFF202020));

    /** Whether two colours are within tolerance on every channel. */
    bool coloursClose (juce::Colour a, juce::Colour b, int tolerance);
} // namespace UiTest
