#pragma once

#include "ui/components/MillisecondClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A vertical bar meter fed by a level callback (0..1) and an activity callback. It applies
    its own attack, release, peak hold and rate limits, gates silence, and repaints only when
    the shown level changes visibly. The owner's timer drives it through tick. */
class SimpleVUMeter : public juce::Component
{
public:
    SimpleVUMeter();
    ~SimpleVUMeter() override;

    /** Takes both callbacks and restarts the meter from 0. */
    void setSources (std::function<float()> level, std::function<bool()> active);
    /** Drops both callbacks and returns the meter to its empty state. */
    void clearSources();
    /** Reads the sources and moves the shown level; reads the time from clock. */
    void tick();

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;

    static constexpr float silenceThreshold = 0.0005f;
    static constexpr int silentTicksBeforeGate = 3;
    static constexpr float peakHoldTime = 0.1f;
    static constexpr float attackSeconds = 0.04f;
    static constexpr float releaseSeconds = 0.42f;
    static constexpr float maxRisePerSecond = 24.0f;
    static constexpr float maxFallPerSecond = 5.0f;

    std::function<float()> levelSource;
    std::function<bool()> activeSource;
    juce::uint32 lastTickMs = 0;
    int silentFrames = silentTicksBeforeGate;
    float targetLevel = 0.0f;
    float displayLevel = 0.0f;
    float peakHoldSeconds = 0.0f;
    float lastPaintedLevel = -1.0f;

    /** The time source of tick and setSources. */
    MillisecondClock clock;

private:
    void resetLevels (juce::uint32 tickMs);
    void repaintOnMessageThread();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleVUMeter)
};
