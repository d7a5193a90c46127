/*
 * Builds a fresh processor and its editor for each test, and closes the editor the way the
 * framework does before the processor is dropped. GestureCounter listens to every parameter from
 * construction to destruction and keeps, per parameter ID, the number of gestures begun minus the
 * number ended. The other helpers run the message loop for a fixed time or until a condition
 * holds, and deliver clicks straight to a component's mouse handlers. Nothing here is shared
 * between tests, because SetUp and TearDown rebuild and release everything.
 */
#include "tests/editor/EditorTestSupport.h"

#include "tests/support/MessageLoop.h"
#include "tests/ui/UiTestSupport.h"

namespace EditorTest
{
    GestureCounter::GestureCounter (juce::AudioProcessor& processorToWatch)
        : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }

    GestureCounter::~GestureCounter()
    {
        // The destructor reads the processor's parameter list, so the watched processor must still
        // be alive when the counter is destroyed.
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    int GestureCounter::openGestures() const
    {
        int total = 0;

        for (const auto& [id, count] : open)
            total += count;

        return total;
    }

    void GestureCounter::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
    {
        auto* parameter = processor.getParameters()[parameterIndex];
        // Parameters that are not ranged have no ID, so their index is used as the key instead and
        // their gestures are still counted.
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter) != nullptr
                            ? static_cast<juce::RangedAudioParameter*> (parameter)->getParameterID()
                            : juce::String (parameterIndex);
        // A start adds one and an end takes one away, so a matched pair leaves 0. An end with no
        // start leaves -1, which openGestures subtracts from its total.
        open[id] += gestureIsStarting ? 1 : -1;
    }

    void EditorFixture::SetUp()
    {
        processor = std::make_unique<TrimbelAudioProcessor>();
        createEditor();
    }

    void EditorFixture::TearDown()
    {
        destroyEditor();
        // Runs for 5 ms after the editor is gone, so messages posted during its teardown are
        // delivered while the processor still exists.
        pump (5);
        processor.reset();
    }

    void EditorFixture::createEditor()
    {
        editor.reset (dynamic_cast<TrimbelAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        ASSERT_NE (editor, nullptr);
    }

    void EditorFixture::destroyEditor()
    {
        if (editor == nullptr)
            return;

        // The processor is told about the editor before it is deleted, in the same order the
        // framework uses.
        processor->editorBeingDeleted (editor.get());
        editor.reset();
    }

    void EditorFixture::tickPastMeterGate()
    {
        // Sets the last tick 100 ms in the past, so the gated part of the timer body runs on this
        // call.
        editor->lastMeterTickMs = juce::Time::getMillisecondCounter() - 100;
        editor->timerCallback();
    }

    void EditorFixture::setParameter (const char* id, float value)
    {
        auto* parameter = processor->apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        // The value is converted to the 0..1 range here, so callers pass the parameter's own
        // units, such as a choice index.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float EditorFixture::plainValue (const char* id)
    {
        auto* parameter = processor->apvts.getParameter (id);
        // An unknown ID gives NaN, which compares unequal to every value, so a wrong ID makes an
        // equality check fail.
        return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : std::nanf ("");
    }

    void EditorFixture::pump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    bool EditorFixture::pumpUntil (const std::function<bool()>& done)
    {
        return MessageLoop::runUntil (done);
    }

    void click (juce::Component& component)
    {
        component.mouseDown (UiTest::mouseAt (component, { 5.0f, 5.0f }));
        component.mouseUp (UiTest::mouseAt (component, { 5.0f, 5.0f }, {}));
    }

    juce::Image renderToPng (juce::Component& component, const juce::String& name)
    {
        return UiTest::renderToPng (component, name, juce::Colours::magenta);
    }
} // namespace EditorTest
