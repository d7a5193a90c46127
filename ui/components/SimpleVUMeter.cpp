/*
 * Turns a polled 0..1 level into a shown bar height. tick reads the level and activity callbacks,
 * gates lasting silence and holds peaks briefly. It then follows the target with exponential
 * attack and release, capped by rate limits, and repaints only on a visible change. setSources and
 * clearSources restart the state through resetLevels. paint draws the bar from displayLevel with a
 * gradient whose brightness grows with the level.
 */
#include "ui/components/SimpleVUMeter.h"

#include <cmath>

SimpleVUMeter::SimpleVUMeter()
{
    lastTickMs = clock.now();
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

SimpleVUMeter::~SimpleVUMeter() = default;

void SimpleVUMeter::resetLevels (juce::uint32 tickMs)
{
    lastTickMs = tickMs;
    // Starting at the gate count means a quiet, inactive source is gated at once instead of after
    // three ticks.
    silentFrames = silentTicksBeforeGate;
    targetLevel = displayLevel = peakHoldSeconds = 0.0f;
    // -1 lies below every real level, so the next tick that runs while visible always repaints.
    lastPaintedLevel = -1.0f;
}

void SimpleVUMeter::repaintOnMessageThread()
{
    // repaint is only called on the message thread; from elsewhere the reset shows at the next
    // repainting tick.
    if (juce::MessageManager::existsAndIsCurrentThread())
        repaint();
}

void SimpleVUMeter::setSources (std::function<float()> level, std::function<bool()> active)
{
    levelSource = std::move (level);
    activeSource = std::move (active);
    resetLevels (clock.now());
    repaintOnMessageThread();
}

void SimpleVUMeter::clearSources()
{
    levelSource = nullptr;
    activeSource = nullptr;
    resetLevels (0);
    repaintOnMessageThread();
}

void SimpleVUMeter::tick()
{
    if (levelSource == nullptr)
        return;

    const auto now = clock.now();

    // While hidden the clock still advances, so on becoming visible dt covers one tick instead of
    // the whole hidden span.
    if (!isVisible())
    {
        lastTickMs = now;
        return;
    }

    // A 16 ms step gives dt 0.016 s; a stall is capped at 0.25 s so one tick cannot jump the meter
    // far.
    auto dt = lastTickMs == 0 ? 1.0f / 60.0f : (float) (now - lastTickMs) * 0.001f;
    lastTickMs = now;
    dt = juce::jlimit (0.0f, 0.25f, dt);

    auto level = levelSource();

    if (!std::isfinite (level) || level < 0.0f)
        level = 0.0f;
    else if (level > 1.0f)
        level = 1.0f;

    float target = level;

    if (activeSource != nullptr)
    {
        // Silence is gated only after three quiet, inactive ticks in a row; until then the raw
        // level is still followed.
        if (activeSource() || level > silenceThreshold)
        {
            silentFrames = 0;
        }
        else
        {
            silentFrames = juce::jmin (silentFrames + 1, silentTicksBeforeGate);

            if (silentFrames >= silentTicksBeforeGate)
                target = 0.0f;
        }
    }
    else
    {
        silentFrames = 0;
    }

    targetLevel = target;

    if (!std::isfinite (dt))
        dt = 1.0f / 60.0f;

    const auto current = displayLevel;

    // A falling target is held at the current level for peakHoldTime, 0.1 s of ticks, before
    // release starts; any rise rearms the hold.
    if (target >= current)
    {
        peakHoldSeconds = peakHoldTime;
    }
    else if (peakHoldSeconds > 0.0f)
    {
        target = current;
        targetLevel = target;
        peakHoldSeconds = juce::jmax (peakHoldSeconds - dt, 0.0f);
    }

    const auto tau = target > current ? attackSeconds : releaseSeconds;
    // At dt 0.016, attack gives coeff 1 - e^-0.4 ≈ 0.33 and release gives about 0.037.
    auto coeff = 1.0f - std::exp (-dt / tau);

    if (!std::isfinite (coeff))
        coeff = 1.0f;

    coeff = juce::jlimit (0.0f, 1.0f, coeff);
    auto next = current + (target - current) * coeff;

    // At dt 0.016 a tick can rise at most 0.384 and fall at most 0.08.
    if (next - current > maxRisePerSecond * dt)
        next = current + maxRisePerSecond * dt;

    if (next - current < -maxFallPerSecond * dt)
        next = current - maxFallPerSecond * dt;

    if (!std::isfinite (next) || next < 0.0f)
        next = 0.0f;
    else if (next > 1.0f)
        next = 1.0f;

    displayLevel = next;

    // Crossing the silence threshold always repaints, so the bar appears or vanishes even for
    // steps under 0.002.
    const auto crossedSilence = (next <= silenceThreshold) != (lastPaintedLevel <= silenceThreshold);

    if (crossedSilence || std::abs (next - lastPaintedLevel) >= 0.002f)
    {
        lastPaintedLevel = next;
        repaint();
    }
}

bool SimpleVUMeter::hitTest (int, int)
{
    return false;
}

void SimpleVUMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0xFF2D2D2D));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    auto level = displayLevel;

    if (level < 0.0f)
        return;

    level = juce::jmin (level, 1.0f);

    // At or below the silence threshold only the background is drawn.
    if (level <= silenceThreshold)
        return;

    const auto barH = h * level;

    if (barH <= 0.5f)
        return;

    const juce::Rectangle<float> bar (0.0f, h - barH, w, barH);
    // Brightness follows a smoothstep from 0.18 at level 0 to 1 at level 1; at 0.5 it is 0.18 +
    // 0.82 * 0.5 = 0.59.
    const auto b = juce::jlimit (0.0f, 1.0f, 0.18f + 0.82f * level * level * (3.0f - 2.0f * level));
    const auto red = juce::Colour (0xFFC01C2C).withAlpha (b);
    const auto white = juce::Colours::white.withAlpha (b);

    juce::ColourGradient gradient (red, w * 0.5f, 0.0f, white, w * 0.5f, h, false);
    // The gradient spans the whole meter: red for the top 8 pixels, blending to white by 24, so
    // the bar shows the red cap only near full height. Heights under 1 count as 1 to avoid
    // dividing by zero.
    const auto safeH = juce::jmax (h, 1.0f);
    gradient.addColour (juce::jlimit (0.0, 1.0, 8.0 / safeH), red);
    gradient.addColour (juce::jlimit (0.0, 1.0, 24.0 / safeH), white);

    juce::Graphics::ScopedSaveState save (g);
    g.reduceClipRegion (bar.getSmallestIntegerContainer());
    g.setGradientFill (gradient);
    g.fillRoundedRectangle (bar, 3.0f);
}
