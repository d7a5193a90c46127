#include "ui/components/SimpleVUMeter.h"

#include "tests/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    struct MeterFixture : ::testing::Test
    {
        UiTest::FakeTime time;
        SimpleVUMeter meter;
        float level = 0.0f;
        bool active = true;

        MeterFixture()
        {
            meter.clock = time.clock();
            meter.setBounds (0, 0, 20, 200);
            meter.setVisible (true);
            time.nowMs = 10000;
            meter.setSources ([this]
                { return level; },
                [this]
                { return active; });
        }

        float tickAfter (juce::uint32 ms)
        {
            time.nowMs += ms;
            meter.tick();
            return meter.displayLevel;
        }

        /** Ticks every 16 ms until the display has settled on the level. */
        void settleAt (float newLevel)
        {
            level = newLevel;
            for (int i = 0; i < 400; ++i)
                tickAfter (16);
        }
    };
} // namespace

TEST_F (MeterFixture, AttackBindsBeforeTheRiseLimitInA16MsTick)
{
    level = 1.0f;
    EXPECT_NEAR (tickAfter (16), 1.0f - std::exp (-0.4f), 1.0e-5f);
}

TEST_F (MeterFixture, RiseIsLimitedTo24FullScalesPerSecond)
{
    // In a 2 ms tick the attack would rise by 1 - e^(-0.05) = 0.0488; the limit allows 0.048.
    level = 1.0f;
    EXPECT_NEAR (tickAfter (2), 0.048f, 1.0e-6f);
}

TEST_F (MeterFixture, DropHoldsForAPeakTimeThenReleasesExponentially)
{
    settleAt (1.0f);
    ASSERT_FLOAT_EQ (meter.displayLevel, 1.0f);
    level = 0.0f;
    active = true;

    // The hold of 0.1 s runs down in 16 ms steps: 6 ticks leave 4 ms, the 7th empties it.
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ (tickAfter (16), 1.0f) << "tick " << i;

    float previous = meter.displayLevel;

    for (int i = 0; i < 30; ++i)
    {
        const auto next = tickAfter (16);
        EXPECT_NEAR (next, previous * std::exp (-0.016f / 0.42f), 1.0e-5f) << "release tick " << i;
        EXPECT_GE (next - previous, -5.0f * 0.016f - 1.0e-6f);
        previous = next;
    }
}

TEST_F (MeterFixture, ANewPeakDuringTheHoldRestartsIt)
{
    settleAt (0.5f);
    level = 0.1f;
    tickAfter (16);
    tickAfter (16);
    EXPECT_FLOAT_EQ (meter.displayLevel, 0.5f);
    level = 0.8f;
    tickAfter (16);
    EXPECT_NEAR (meter.peakHoldSeconds, 0.1f, 1.0e-6f);
    EXPECT_GT (meter.displayLevel, 0.5f);
}

TEST_F (MeterFixture, SilenceGateWaitsThreeQuietTicksAfterActivity)
{
    // Audio flowing at a whisper: the display settles on it.
    settleAt (0.0003f);
    ASSERT_EQ (meter.silentFrames, 0);
    ASSERT_NEAR (meter.displayLevel, 0.0003f, 1.0e-7f);

    // Activity stops, the level stays: two ticks still target it, the third targets silence.
    active = false;
    tickAfter (16);
    EXPECT_EQ (meter.silentFrames, 1);
    EXPECT_FLOAT_EQ (meter.targetLevel, 0.0003f);
    tickAfter (16);
    EXPECT_EQ (meter.silentFrames, 2);
    EXPECT_FLOAT_EQ (meter.targetLevel, 0.0003f);
    tickAfter (16);
    EXPECT_EQ (meter.silentFrames, 3);

    // After the peak hold the display falls to nothing, although the level source still says 0.0003.
    for (int i = 0; i < 300; ++i)
        tickAfter (16);
    EXPECT_EQ (meter.silentFrames, 3);
    EXPECT_LT (meter.displayLevel, 1.0e-6f);

    // Right after setSources the gate is already closed: silence targets 0 at once.
    meter.setSources ([]
        { return 0.0003f; },
        []
        { return false; });
    tickAfter (16);
    EXPECT_EQ (meter.targetLevel, 0.0f);
    EXPECT_EQ (meter.displayLevel, 0.0f);
}

TEST_F (MeterFixture, ActivityOrAudibleLevelKeepsTheGateOpen)
{
    level = 0.0003f;
    active = true;
    for (int i = 0; i < 5; ++i)
        tickAfter (16);
    EXPECT_EQ (meter.silentFrames, 0);
    EXPECT_FLOAT_EQ (meter.targetLevel, 0.0003f);

    active = false;
    level = 0.001f;
    for (int i = 0; i < 5; ++i)
        tickAfter (16);
    EXPECT_EQ (meter.silentFrames, 0);

    // Without an activity source the level is always the target.
    meter.setSources ([]
        { return 0.0001f; },
        nullptr);
    for (int i = 0; i < 5; ++i)
        tickAfter (16);
    EXPECT_EQ (meter.silentFrames, 0);
    EXPECT_FLOAT_EQ (meter.targetLevel, 0.0001f);
}

TEST_F (MeterFixture, BadLevelsAreLimitedAndLongGapsCountAsAQuarterSecond)
{
    for (const float bad : { std::numeric_limits<float>::quiet_NaN(), -3.0f, std::numeric_limits<float>::infinity() })
    {
        meter.setSources ([bad]
            { return bad; },
            []
            { return true; });
        tickAfter (16);
        EXPECT_TRUE (std::isfinite (meter.displayLevel));
        EXPECT_GE (meter.displayLevel, 0.0f);
        EXPECT_LE (meter.displayLevel, 1.0f);
    }

    meter.setSources ([]
        { return 1.0f; },
        []
        { return true; });
    EXPECT_NEAR (tickAfter (60000), 1.0f - std::exp (-0.25f / 0.04f), 1.0e-5f);
}

TEST_F (MeterFixture, HiddenMeterOnlyKeepsTime)
{
    level = 1.0f;
    meter.setVisible (false);
    tickAfter (500);
    EXPECT_EQ (meter.displayLevel, 0.0f);
    EXPECT_EQ (meter.lastTickMs, time.nowMs);

    meter.setVisible (true);
    EXPECT_NEAR (tickAfter (16), 1.0f - std::exp (-0.4f), 1.0e-5f) << "the hidden time does not count";
}

TEST_F (MeterFixture, RepaintsOnlyOnVisibleChanges)
{
    settleAt (0.5f);
    const auto painted = meter.lastPaintedLevel;
    EXPECT_NEAR (painted, 0.5f, 0.002f);

    // Moving to within 0.002 of the last painted level repaints nothing.
    settleAt (painted + 0.0015f);
    EXPECT_EQ (meter.lastPaintedLevel, painted);
    settleAt (painted - 0.0015f);
    EXPECT_EQ (meter.lastPaintedLevel, painted);

    settleAt (painted + 0.01f);
    EXPECT_NEAR (meter.lastPaintedLevel, painted + 0.01f, 0.002f);

    // Crossing the silence threshold always repaints, however small the step.
    settleAt (0.0006f);
    EXPECT_GT (meter.lastPaintedLevel, 0.0005f);
    settleAt (0.0004f);
    EXPECT_NEAR (meter.displayLevel, 0.0004f, 1.0e-6f);
    EXPECT_LE (meter.lastPaintedLevel, 0.0005f);
}

TEST_F (MeterFixture, ClearSourcesEmptiesTheMeter)
{
    settleAt (0.7f);
    meter.clearSources();
    EXPECT_EQ (meter.displayLevel, 0.0f);
    EXPECT_EQ (meter.lastTickMs, 0u);
    EXPECT_EQ (meter.lastPaintedLevel, -1.0f);
    EXPECT_EQ (meter.silentFrames, 3);
    tickAfter (16);
    EXPECT_EQ (meter.displayLevel, 0.0f);
}

TEST (SimpleVUMeterPainting, TinyLevelsDrawOnlyTheTrackAndFullScaleIsRedOnTop)
{
    SimpleVUMeter meter;
    meter.setBounds (0, 0, 20, 200);
    meter.setVisible (true);
    EXPECT_FALSE (meter.hitTest (5, 5));

    const juce::Colour background (0xFF000000);
    const juce::Colour track (0xFF2D2D2D);

    meter.displayLevel = 0.0025f; // a bar of 0.5 pixel
    auto image = UiTest::render (meter, background);
    EXPECT_EQ (image.getPixelAt (10, 199), track);

    meter.displayLevel = 1.0f;
    image = UiTest::render (meter, background);
    EXPECT_TRUE (UiTest::coloursClose (image.getPixelAt (10, 4), juce::Colour (0xFFC01C2C), 2));
    EXPECT_TRUE (UiTest::coloursClose (image.getPixelAt (10, 100), juce::Colours::white, 2));
    EXPECT_TRUE (UiTest::coloursClose (image.getPixelAt (10, 196), juce::Colours::white, 2));

    // Half scale: faded (opacity 0.18 + 0.82 * 0.5 = 0.59) white bar over the lower half only.
    meter.displayLevel = 0.5f;
    image = UiTest::render (meter, background);
    EXPECT_EQ (image.getPixelAt (10, 50), track);
    const auto expected = track.overlaidWith (juce::Colours::white.withAlpha (0.59f));
    EXPECT_TRUE (UiTest::coloursClose (image.getPixelAt (10, 150), expected, 2)) << image.getPixelAt (10, 150).toDisplayString (true);
}
