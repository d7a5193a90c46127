/*
 * Implements the helpers the UI tests share: synthetic mouse and wheel events, a parameter harness
 * that logs host-side callbacks, gesture callback counters, and off-screen rendering with colour
 * comparison. The harness counts begins, ends and the deepest nesting from the parameter listener
 * callbacks. Those counts are what the tests' gesture assertions read.
 */
#include "tests/ui/UiTestSupport.h"

namespace UiTest
{
    juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> pos, juce::ModifierKeys mods,
        int clicks, juce::Point<float> downPos, bool dragged, juce::uint32 eventTimeMs)
    {
        // One timestamp serves as both the event time and the mouse-down time.
        const auto time = juce::Time ((juce::int64) eventTimeMs);
        // The main mouse source and the default pen values keep the event plain. The component is
        // both the event target and the originator, so positions are in its own coordinates.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY, &component, &component, time, downPos, time, clicks, dragged);
    }

    juce::MouseWheelDetails wheel (float deltaY, bool reversed)
    {
        juce::MouseWheelDetails details;
        // Vertical steps only, neither smooth nor inertial, so one call is one discrete wheel
        // notch.
        details.deltaX = 0.0f;
        details.deltaY = deltaY;
        details.isReversed = reversed;
        details.isSmooth = false;
        details.isInertial = false;
        return details;
    }

    juce::ModifierKeys leftButton (int extraFlags)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraFlags);
    }

    ParameterHarness::ParameterHarness (std::unique_ptr<juce::RangedAudioParameter> parameter)
        : param (parameter.get())
    {
        addParameter (parameter.release());
        param->addListener (this);
    }

    ParameterHarness::~ParameterHarness()
    {
        // Removes the listener while the parameter it was added to still exists.
        param->removeListener (this);
    }

    void ParameterHarness::parameterValueChanged (int, float)
    {
        events.emplace_back ("value");
    }

    void ParameterHarness::parameterGestureChanged (int, bool starting)
    {
        // Begins add one and ends subtract one, so openGestures above 1 means nesting and below 0
        // means an extra end. maxOpenGestures keeps the deepest level seen.
        events.emplace_back (starting ? "begin" : "end");
        openGestures += starting ? 1 : -1;
        maxOpenGestures = juce::jmax (maxOpenGestures, openGestures);
        gestureCount += starting ? 1 : 0;
    }

    std::function<void()> GestureLog::begin()
    {
        // The lambdas capture this, so the log must outlive any callback they are installed in.
        return [this]
        {
            events.emplace_back ("begin");
            ++begins;
            maxOpen = juce::jmax (maxOpen, ++open);
        };
    }

    std::function<void()> GestureLog::end()
    {
        return [this]
        {
            events.emplace_back ("end");
            --open;
        };
    }

    juce::Image render (juce::Component& component, juce::Colour background)
    {
        // jmax keeps the image at least 1 x 1 for a component with zero width or height.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        g.fillAll (background);
        // The second argument ignores the component's alpha level, so it is rendered fully opaque.
        component.paintEntireComponent (g, true);
        return image;
    }

    juce::Image renderToPng (juce::Component& component, const juce::String& name, juce::Colour background)
    {
        auto image = render (component, background);
        const juce::File folder (TRIMBEL_TEST_RENDER_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        // FileOutputStream appends to an existing file, so any old render is deleted first.
        file.deleteFile();

        juce::FileOutputStream out (file);

        // A failed open skips the write; the image is returned either way.
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, out);

        return image;
    }

    bool coloursClose (juce::Colour a, juce::Colour b, int tolerance)
    {
        // Every channel, alpha included, must lie within the tolerance.
        return std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance
               && std::abs ((int) a.getRed() - (int) b.getRed()) <= tolerance
               && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
               && std::abs ((int) a.getBlue() - (int) b.getBlue()) <= tolerance;
    }
} // namespace UiTest
