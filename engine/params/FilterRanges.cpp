/*
 * Maps the high- and low-pass cutoff parameters between hertz, the 0..1 slider position and text,
 * and turns a stored value into the cutoff the filters use. Each filter gives 2% of its travel to
 * an off state: the high-pass at the bottom (value 0), the low-pass at the top (value 20001). The
 * rest of the travel is split in two halves. The first half is linear from 10 Hz up to a knee, and
 * the second is logarithmic from the knee to 20000 Hz. The ranges, text converters, on/off tests
 * and cutoff readers all decide "off" by the same rounding.
 */
#include "FilterRanges.h"

#include <cmath>

namespace FilterRanges
{
    namespace
    {
        // The share of slider travel that means off: positions 0..0.02 for the high-pass, 0.98..1
        // for the low-pass.
        constexpr float offZone = 0.02f;
        constexpr float hpfKnee = 200.0f;
        constexpr float lpfKnee = 2000.0f;

        // Halves away from zero, as std::round does. A value that is not a number reads as 0, so
        // it can only ever turn a filter off.
        float roundHz (float hz) noexcept { return std::isnan (hz) ? 0.0f : std::round (hz); }

        // The low-pass is off at the top of its range, so there a lost value means off too.
        float roundLpfHz (float hz) noexcept { return std::isnan (hz) ? lpfOff : std::round (hz); }

        // Below the knee the scale is linear from 10 Hz, above it logarithmic up to 20000 Hz.
        float kneeScaleToHz (float t, float knee)
        {
            // Both branches give the knee at t = 0.5; with knee 200, t = 0.25 gives 10 + 0.5 · 190
            // = 105 Hz.
            if (t <= 0.5f)
                return minHz + 2.0f * t * (knee - minHz);

            // The exponent runs 0..1, so the result runs from the knee to maxHz; with knee 2000, t
            // = 0.75 gives 2000 · √10 ≈ 6325 Hz.
            return (float) ((double) knee * std::pow ((double) maxHz / knee, 2.0 * ((double) t - 0.5)));
        }

        float hzToKneeScale (float hz, float knee)
        {
            if (hz <= knee)
                return (hz - minHz) / std::max (knee - minHz, 0.0001f) * 0.5f;

            // u is 0 at the knee and 1 at maxHz, so 6325 Hz with knee 2000 maps back to about
            // 0.75.
            const auto u = std::log ((double) hz / knee) / std::log ((double) maxHz / knee);
            return (float) (0.5 * u + 0.5);
        }
    } // namespace

    float hpfFrom0to1 (float proportion)
    {
        const auto p = juce::jlimit (0.0f, 1.0f, proportion);
        if (p <= offZone)
            return hpfOff;

        // The remaining travel is rescaled to 0..1 first: p = 0.51 gives 0.49 / 0.98 = 0.5, which
        // is the 200 Hz knee.
        return kneeScaleToHz ((p - offZone) / (1.0f - offZone), hpfKnee);
    }

    float hpfTo0to1 (float hz)
    {
        // Rounding decides off: 9.4 Hz rounds to 9 and gives position 0, while 9.5 rounds to 10
        // and gives 0.02, the bottom of the on range.
        const auto f = roundHz (hz);
        if (f < minHz)
            return 0.0f;

        const auto limited = std::min (f, maxHz);
        // This is the linear half written out: 200 Hz gives 0.02 + 1 · 0.98 · 0.5 = 0.51, matching
        // hpfFrom0to1.
        if (limited <= hpfKnee)
            return offZone + (limited - minHz) / std::max (hpfKnee - minHz, 0.0001f) * (1.0f - offZone) * 0.5f;

        return juce::jlimit (offZone, 1.0f, offZone + hzToKneeScale (limited, hpfKnee) * (1.0f - offZone));
    }

    float hpfDivu (float hz)
    {
        const auto f = roundHz (hz);
        // This is the range's snapping: whole hertz, anything that rounds below 10 collapses to
        // the off value 0, and anything above 20000 is capped.
        return f < minHz ? hpfOff : std::min (f, maxHz);
    }

    float lpfFrom0to1 (float proportion)
    {
        const auto p = juce::jlimit (0.0f, 1.0f, proportion);
        if (p >= 1.0f - offZone)
            return lpfOff;

        // This mirrors the high-pass with the off zone at the top: p = 0.49 gives 0.5, which is
        // the 2000 Hz knee.
        return kneeScaleToHz (p / (1.0f - offZone), lpfKnee);
    }

    float lpfTo0to1 (float hz)
    {
        const auto f = roundLpfHz (hz);
        // 20000.4 rounds to 20000 and stays on; 20000.5 rounds to 20001 and gives position 1
        // (off). Values below 10 are raised to 10, so they give position 0.
        if (f > maxHz)
            return 1.0f;

        const auto limited = std::max (f, minHz);
        if (limited <= lpfKnee)
            return (limited - minHz) / std::max (lpfKnee - minHz, 0.0001f) * (1.0f - offZone) * 0.5f;

        // The cap at 0.98 keeps every on value out of the off zone.
        return juce::jlimit (0.0f, 1.0f - offZone, hzToKneeScale (limited, lpfKnee) * (1.0f - offZone));
    }

    float lpfDivu (float hz)
    {
        const auto f = roundLpfHz (hz);
        if (f > maxHz)
            return lpfOff;

        return std::max (f, minHz);
    }

    juce::NormalisableRange<float> makeHpfRange()
    {
        // The lambdas ignore the range's start and end arguments, so all mapping and snapping
        // lives in the functions above.
        return { hpfOff, maxHz,
            [] (float, float, float p)
            { return hpfFrom0to1 (p); },
            [] (float, float, float hz)
            { return hpfTo0to1 (hz); },
            [] (float, float, float hz)
            { return hpfDivu (hz); } };
    }

    juce::NormalisableRange<float> makeLpfRange()
    {
        return { minHz, lpfOff,
            [] (float, float, float p)
            { return lpfFrom0to1 (p); },
            [] (float, float, float hz)
            { return lpfTo0to1 (hz); },
            [] (float, float, float hz)
            { return lpfDivu (hz); } };
    }

    juce::String hpfValueToText (float value, int)
    {
        if (roundHz (value) < minHz)
            return "OFF";

        return juce::String (juce::roundToInt (value));
    }

    juce::String lpfValueToText (float value, int)
    {
        if (roundLpfHz (value) > maxHz)
            return "OFF";

        return juce::String (juce::roundToInt (value));
    }

    float hpfTextToValue (const juce::String& text)
    {
        const auto trimmed = text.trim();
        if (trimmed.equalsIgnoreCase ("off"))
            return hpfOff;

        // Text that rounds below 10, such as "5", gives off rather than being raised to 10.
        const auto f = roundHz ((float) trimmed.getDoubleValue());
        return f < minHz ? hpfOff : std::min (f, maxHz);
    }

    float lpfTextToValue (const juce::String& text)
    {
        const auto trimmed = text.trim();
        if (trimmed.equalsIgnoreCase ("off"))
            return lpfOff;

        const auto f = roundHz ((float) trimmed.getDoubleValue());
        if (f > maxHz)
            return lpfOff;

        return std::max (f, minHz);
    }

    bool hpfIsOn (float value) noexcept { return roundHz (value) >= minHz; }
    bool lpfIsOn (float value) noexcept { return roundLpfHz (value) <= maxHz; }

    float hpfCutoffHz (float value) noexcept
    {
        return juce::jlimit (minHz, maxHz, roundHz (value));
    }

    float lpfCutoffHz (float value, double sampleRate) noexcept
    {
        // An off value of 20001 is clamped to 20000, so this gives a cutoff whatever the on state.
        const auto hz = juce::jlimit (minHz, maxHz, roundLpfHz (value));
        // The cutoff is kept below half the sample rate: at 32000 Hz it is capped at 15680 Hz,
        // while at 44100 Hz the cap of 21609 Hz never bites.
        return std::min (hz, (float) (0.49 * sampleRate));
    }
} // namespace FilterRanges
