// Renders every component in its main states to PNG files in the build folder, headless, for a
// human look and as a smoke test of each paint path.

#include "ui/components/BarButton.h"
#include "ui/components/EphemeralOverlay.h"
#include "ui/components/IOVerticalSlider.h"
#include "ui/components/InfoPanel.h"
#include "ui/components/InteractiveSlider.h"
#include "ui/components/MsDelayForPhaseControl.h"
#include "ui/components/SimpleVUMeter.h"
#include "ui/components/SmallKnobTextOverlay.h"
#include "ui/components/ToggleImageButton.h"
#include "ui/components/ZelmorPanelToggleHitboxButton.h"
#include "ui/fonts/FontMakers.h"
#include "ui/lookandfeel/PhatLookAndFeel.h"
#include "ui/lookandfeel/ZelmorHitboxLNF.h"
#include "ui/lookandfeel/ZelmorWhiteSmallKnobVectorLNF.h"
#include "ui/painting/PanelPainter.h"

#include <BinaryData.h>

#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** Lays children out in a row with a gap and keeps them alive. */
    struct Strip : juce::Component
    {
        // Owns every added child, so the children stay alive for the render; expectRendered walks
        // this list to check each child's area.
        std::vector<std::unique_ptr<juce::Component>> items;
        // Left edge for the next child. It starts at a 10 pixel margin and moves right by each
        // child's width plus a 12 pixel gap.
        int x = 10;

        template <typename T>
        T& add (std::unique_ptr<T> item, int w, int h, int y = 10)
        {
            // The reference is taken before the unique_ptr is moved into items, so the caller can
            // go on configuring the child after add returns.
            auto& ref = *item;
            item->setBounds (x, y, w, h);
            item->setVisible (true);
            addAndMakeVisible (*item);
            // Example: a first child 90 wide sits at x 10 and leaves x at 112 for the next child.
            x += w + 12;
            items.push_back (std::move (item));
            return ref;
        }

        // The width is the final x, so the strip ends 12 pixels past its last child. Call this
        // after the last add and before rendering.
        void finish (int height) { setSize (x, height); }
    };

    /** Checks that the file exists and that each child's area shows something other than the background. */
    void expectRendered (Strip& strip, const juce::String& name, juce::Colour background)
    {
        // The returned image is scanned below, and the next line checks that the PNG was written
        // under TRIMBEL_TEST_RENDER_DIR.
        const auto image = UiTest::renderToPng (strip, name, background);
        EXPECT_TRUE (juce::File (TRIMBEL_TEST_RENDER_DIR).getChildFile (name + ".png").existsAsFile());

        for (auto& item : strip.items)
        {
            bool differs = false;
            const auto area = item->getBounds();

            // The scan stops at the first pixel that differs from the background. A child that
            // paints anything passes; a child that paints nothing, or paints only in the
            // background colour, fails with its name and bounds.
            for (int y = area.getY(); y < area.getBottom() && !differs; ++y)
                for (int x = area.getX(); x < area.getRight() && !differs; ++x)
                    differs = image.getPixelAt (x, y) != background;

            EXPECT_TRUE (differs) << name << ": " << item->getName() << " at " << area.toString();
        }
    }

    std::unique_ptr<BarButton> bar (const juce::String& text)
    {
        // Passes the text to the constructor and also sets it as the button text.
        auto b = std::make_unique<BarButton> (text, makeMontserratFont (15.0f));
        b->setButtonText (text);
        return b;
    }
} // namespace

TEST (ComponentGallery, BarButtons)
{
    Strip strip;
    strip.add (bar ("flat"), 90, 32);
    // hoverAmount is set directly, so the full hover look is drawn without any mouse.
    strip.add (bar ("hovered"), 90, 32).hoverAmount = 1.0f;
    strip.add (bar ("selected"), 90, 32).setSelected (true);

    auto& tinted = strip.add (bar ("tint hover"), 90, 32);
    tinted.hoverTintsBackground = true;
    tinted.alwaysLightText = true;
    tinted.hoverAmount = 1.0f;

    // The left, middle and right buttons form one segmented bar. The end buttons round opposite
    // pairs of corners and the middle button has a corner radius of zero.
    auto& left = strip.add (bar ("<"), 32, 32);
    left.setRoundedCorners (true, false, false, true);
    left.alwaysLightText = true;
    // The text is wider than the 120 pixel button, which exercises the paint path for text that
    // does not fit.
    auto& name = strip.add (bar ("Factory/Default with a long name"), 120, 32);
    name.setCornerRadius (0.0f);
    name.alwaysLightText = true;
    auto& right = strip.add (bar (">"), 32, 32);
    right.setRoundedCorners (false, true, true, false);
    right.alwaysLightText = true;

    strip.add (bar ("filled"), 90, 32).useFilledStyle (true);

    auto& role = strip.add (bar ("SHORTCUTS"), 110, 32);
    role.useFilledStyle (true);
    role.enableRoleColours (true);
    role.setAutoContrastText (true);
    // The role property is set together with role colours and auto contrast, so the paint path
    // that reads it is covered.
    role.getProperties().set ("role", "shortcut");
    role.setCustomColours (juce::Colour (0xFFD368AC), juce::Colours::white);
    role.hoverAmount = 0.5f;

    auto& bright = strip.add (bar ("bright"), 90, 32);
    bright.useFilledStyle (true);
    // A near-white fill paired with white custom text exercises auto contrast on a bright
    // background.
    bright.setCustomColours (juce::Colour (0xFFF2F0E9), juce::Colours::white);
    bright.setAutoContrastText (true);

    auto& disabled = strip.add (bar ("disabled"), 90, 32);
    // Being selected and disabled together covers the disabled paint path in its selected state.
    disabled.setSelected (true);
    disabled.setEnabled (false);

    strip.finish (52);
    expectRendered (strip, "bar_buttons", juce::Colour (0xFF202020));
}

TEST (ComponentGallery, KnobsOverlaysAndFlash)
{
    Strip strip;
    PhatLookAndFeel phat;

    // Values at both ends and in the middle of the 0 to 1 range cover the empty, half and full
    // knob positions.
    for (const double value : { 0.0, 0.5, 1.0 })
    {
        auto knob = std::make_unique<InteractiveSlider>();
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setRange (0.0, 1.0);
        knob->setValue (value, juce::dontSendNotification);
        knob->setLookAndFeel (&phat);
        auto& k = strip.add (std::move (knob), 70, 70);

        // Naming the child makes a failed check in expectRendered say which child it was.
        k.setName ("big knob");
    }

    for (const double value : { 0.0, 0.5, 1.0 })
    {
        auto knob = std::make_unique<InteractiveSlider>();
        knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob->setRange (0.0, 1.0);
        knob->setValue (value, juce::dontSendNotification);
        // The small knobs sit at y 25, so their centre at 25 + 40/2 = 45 lines up with the big
        // knobs' centre at 10 + 70/2 = 45.
        knob->setLookAndFeel (&getSharedWhiteSmallKnobLookAndFeel());
        strip.add (std::move (knob), 40, 40, 25);
    }

    // One slider, never added to the strip, gives every overlay its value of 37 out of 100.
    juce::Slider source;
    source.setRange (0.0, 100.0);
    source.setValue (37.0, juce::dontSendNotification);

    // Each overlay state is paired with a value alpha, so the idle, fading and released looks are
    // each drawn once.
    const std::pair<int, float> overlayStates[] { { SmallKnobTextOverlay::idle, 0.0f }, { SmallKnobTextOverlay::fadingBack, 0.5f }, { SmallKnobTextOverlay::released, 1.0f } };

    for (const auto& [state, alpha] : overlayStates)
    {
        auto overlay = std::make_unique<SmallKnobTextOverlay>();
        overlay->slider = &source;
        overlay->displayMode = 1;
        overlay->labelText = "mix";
        overlay->state = state;
        overlay->valueAlpha = alpha;
        strip.add (std::move (overlay), 70, 30, 30);
    }

    auto flash = std::make_unique<EphemeralOverlay>();
    // The flash is drawn white at 40 percent alpha, so it shows against the dark background.
    flash->setAlpha (0.4f);
    flash->overlayColour = juce::Colours::white;
    strip.add (std::move (flash), 90, 32, 30);

    strip.finish (90);
    expectRendered (strip, "knobs_and_overlays", juce::Colour (0xFF303030));

    // phat is declared after strip, so it is destroyed first; each child's look-and-feel is
    // cleared before that happens.
    for (auto& item : strip.items)
        item->setLookAndFeel (nullptr);
}

TEST (ComponentGallery, GainSlidersAndMeters)
{
    Strip strip;

    const std::pair<double, bool> sliderStates[] { { -30.0, false }, { 0.0, true }, { 30.0, false } };

    for (const auto& [value, showValue] : sliderStates)
    {
        auto meter = std::make_unique<SimpleVUMeter>();
        // Maps the -30 to 30 dB slider value onto the meter's 0 to 1 level: -30 gives 0, 0 gives
        // 0.5 and 30 gives 1.
        meter->displayLevel = (float) (value + 30.0) / 60.0f;
        auto& m = strip.add (std::move (meter), 8, 224, 24);
        m.setName ("meter");

        auto slider = std::make_unique<IOVerticalSlider> ("IN");
        slider->setRange (-30.0, 30.0);
        slider->setValue (value, juce::dontSendNotification);
        // Formats a value with one decimal and a dB suffix, so 0 becomes "0.0 dB".
        slider->textFromValueFunction = [] (double v)
        { return juce::String (v, 1) + " dB"; };
        // Only the middle slider shows its value text, so both the value path and the plain path
        // are painted.
        slider->showingValue = showValue;
        strip.add (std::move (slider), 60, 300);
    }

    strip.finish (320);
    expectRendered (strip, "gain_sliders_and_meters", juce::Colour (0xFF8A1C22));
}

TEST (ComponentGallery, DelayFieldToggleAndPanels)
{
    Strip strip;

    struct DelayState
    {
        float ms;
        float hover;
        bool dragging;
    };

    // The cases cover zero, a fractional value at rest and when hovered, and a larger value while
    // dragging.
    for (const auto& s : { DelayState { 0.0f, 0.0f, false }, DelayState { 1.25f, 0.0f, false },
             DelayState { 1.25f, 1.0f, false }, DelayState { 6.0f, 0.0f, true } })
    {
        auto field = std::make_unique<MsDelayForPhaseControl>();
        field->valueMs = s.ms;
        field->hoverAmount = s.hover;
        field->dragging = s.dragging;
        strip.add (std::move (field), 90, 30, 40);
    }

    // The toggle image is decoded from the embedded binary data, and the test stops if decoding
    // fails.
    const auto cap = juce::ImageCache::getFromMemory (BinaryData::KON_PEDALS_CMP_TOGGLE_png, BinaryData::KON_PEDALS_CMP_TOGGLE_pngSize);
    ASSERT_TRUE (cap.isValid());

    auto toggle = std::make_unique<ToggleImageButton> ("toggle");
    toggle->onImage = cap;
    toggle->onText = "ON";
    toggle->offText = "OFF";
    toggle->setToggleState (true, juce::dontSendNotification);
    strip.add (std::move (toggle), 64, 64, 20);

    auto pressed = std::make_unique<ToggleImageButton> ("pressed");
    pressed->onImage = cap;
    // imageOnlyWhileDown together with the down state set below covers the image path of a pressed
    // button.
    pressed->imageOnlyWhileDown = true;
    // Showing a button resets its state, so press it once it is in place.
    strip.add (std::move (pressed), 64, 64, 20).setState (juce::Button::buttonDown);

    strip.add (std::make_unique<InfoPanel>(), 220, 150, 10);

    ZelmorHitboxLNF hitboxLook;
    auto hitbox = std::make_unique<ZelmorPanelToggleHitboxButton> ("ZelmorPanelToggleHitbox");
    hitbox->setLookAndFeel (&hitboxLook);
    hitbox->hoverAmount = 0.6f;
    strip.add (std::move (hitbox), 120, 60, 40);

    struct PopupCard : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            // Paints the popup panel style over the whole card with a 12 pixel radius; the light
            // grey strip background lets the dark panel stand out.
            auto style = makePopupPanelStyle (juce::Colour::fromString ("FF4C4C4C"));
            style.cornerRadius = 12.0f;
            paintPanel (g, getLocalBounds().toFloat(), style);
        }
    };

    strip.add (std::make_unique<PopupCard>(), 180, 150, 10);

    strip.finish (170);
    expectRendered (strip, "delay_toggle_and_panels", juce::Colour (0xFFB8B8B8));

    // hitboxLook is declared after strip and is destroyed first, so every child's look-and-feel is
    // cleared before that.
    for (auto& item : strip.items)
        item->setLookAndFeel (nullptr);
}
