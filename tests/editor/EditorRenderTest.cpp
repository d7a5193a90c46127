// The whole window rendered headless to PNG files in the build folder, in its main states.

#include "support/ImageProbes.h"
#include "tests/editor/EditorTestSupport.h"

using namespace EditorTest;

namespace
{
    /** Mean brightness of an area of an image. */
    float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Averages the perceived brightness of every pixel in the area; perceived brightness lies
        // in 0 to 1, so the mean does too. For example, a 2 by 1 area with pixels of brightness
        // 0.2 and 0.6 gives 0.4.
        double sum = 0.0;
        int count = 0;

        // Rows run from top to bottom and columns from left to right, both with exclusive ends,
        // and count grows once per visited pixel.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x, ++count)
                sum += image.getPixelAt (x, y).getPerceivedBrightness();

        // An area with zero or negative width or height visits no pixel, so it returns 0 rather
        // than dividing by zero.
        return count > 0 ? (float) (sum / count) : 0.0f;
    }

    using ImageProbes::countPixelsBrighterThan;
} // namespace

class EditorRender : public EditorFixture
{
};

TEST_F (EditorRender, DefaultWindowCoversTheWholeAreaWithTheBackground)
{
    // The window is rendered at 512 by 528, and every probe rectangle below is laid out in that
    // size.
    const auto image = renderToPng (*editor, "editor_default");
    ASSERT_EQ (image.getWidth(), 512);
    ASSERT_EQ (image.getHeight(), 528);

    // No magenta left anywhere: the background image fills the window.
    int magenta = 0;

    // Counts pixels that exactly equal magenta over the whole image, so a single one of them fails
    // the test.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            magenta += image.getPixelAt (x, y) == juce::Colours::magenta ? 1 : 0;

    EXPECT_EQ (magenta, 0);

    // The preset name is drawn in the display.
    EXPECT_GT (countPixelsBrighterThan (image, editor->presetDisplayButton.getBounds(), 0.7f), 20);
}

TEST_F (EditorRender, BypassedWindowDimsThePedalButNotTheTopBar)
{
    const auto normal = renderToPng (*editor, "editor_normal_for_bypass");

    // Bypass is switched on and the timer callback lets the editor see the change. The dim overlay
    // is then ticked to 300 ms after its phase start, so the render shows the dimmed state.
    setParameter ("bypassOn", 1.0f);
    editor->timerCallback();
    editor->bypassDimOverlay.tick (editor->bypassDimOverlay.phaseStartMs + 300);
    const auto bypassed = renderToPng (*editor, "editor_bypassed");

    // The pedal probe sits in the middle of the window and the top bar is the full-width strip 64
    // pixels tall. The pedal must fall below half its normal brightness while the top bar may move
    // by at most 0.01.
    const juce::Rectangle<int> pedal { 150, 100, 200, 150 };
    const juce::Rectangle<int> topBar { 0, 0, 512, 64 };
    EXPECT_LT (meanBrightness (bypassed, pedal), meanBrightness (normal, pedal) * 0.5f);
    EXPECT_NEAR (meanBrightness (bypassed, topBar), meanBrightness (normal, topBar), 0.01f);
}

TEST_F (EditorRender, MovingMetersAndOpenPanels)
{
    // The clock captures fakeNow by reference, so each step below is seen by both meters. Forty
    // steps of 16 ms move it from 50000 to 50640.
    juce::uint32 fakeNow = 50000;
    const MillisecondClock clock { [&fakeNow]
        { return fakeNow; } };
    editor->inputMeter.clock = clock;
    editor->outputMeter.clock = clock;

    const auto before = renderToPng (*editor, "editor_meters_idle");

    // Input is fed 0.8 and output 0.55. After the ticks, the input meter must be brighter than
    // when idle and must show a higher level than the output meter.
    processor->audioActive.store (true);
    editor->metersActive = true;
    processor->inputMeterLevel.store (0.8f);
    processor->outputMeterLevel.store (0.55f);

    for (int i = 0; i < 40; ++i)
    {
        fakeNow += 16;
        editor->inputMeter.tick();
        editor->outputMeter.tick();
    }

    const auto moving = renderToPng (*editor, "editor_meters_moving");
    const auto inputArea = editor->inputMeter.getBounds();
    EXPECT_GT (meanBrightness (moving, inputArea), meanBrightness (before, inputArea) + 0.05f);
    EXPECT_GT (editor->inputMeter.displayLevel, editor->outputMeter.displayLevel);

    // Both panels open over the pedal, a flash on "+".
    editor->advancedToggleButton.setToggleState (true, juce::dontSendNotification);
    editor->setAdvancedPanelVisible (true);
    editor->toggleInfoPanel();
    // Finishes any running panel animation at once so the panels are in place before the fades are
    // ticked.
    editor->panelAnimator.cancelAllAnimations (true);
    for (auto* panel : { &editor->infoPanel, &editor->advancedPanel })
        panel->tick (juce::Time::getMillisecondCounter() + 1000); // the fades have ended
    renderToPng (*editor, "editor_panels_open");

    setParameter ("bypassOn", 1.0f);
    editor->timerCallback();
    editor->bypassDimOverlay.tick (editor->bypassDimOverlay.phaseStartMs + 300);
    const auto panelsBypassed = renderToPng (*editor, "editor_panels_open_bypassed");

    // The open panels are not dimmed: the version text stays white.
    const auto version = editor->versionLabel.getBounds() + editor->advancedPanel.getPosition();
    EXPECT_GT (countPixelsBrighterThan (panelsBypassed, version, 0.9f), 20);
}
