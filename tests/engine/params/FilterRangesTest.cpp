/*
 * Pins the HPF and LPF cutoff mappings between hertz, the 0..1 form, display text and typed text,
 * and the on/cutoff helpers the processing reads. A table fixes the edges and knees, a sweep
 * round-trips every whole hertz through the range objects, and the text, parse and helper tests
 * cover the OFF values 0 (HPF) and 20001 (LPF). The tests share no state.
 */
#include "engine/params/FilterRanges.h"

#include <gtest/gtest.h>

using namespace FilterRanges;

namespace
{
    struct MappingCase
    {
        float (*function) (float);
        float input, expected, tolerance;
        const char* label;
    };

    // Expected values come from the scale's definition: linear 10 Hz..knee over the first half of
    // the usable travel, logarithmic knee..20000 Hz over the second; 2 % of travel is the OFF zone.
    const MappingCase mappingCases[] {
        { hpfFrom0to1, 0.0f, 0.0f, 0.0f, "hpf 0 is off" },
        { hpfFrom0to1, 0.02f, 0.0f, 0.0f, "hpf 0.02 is off" },
        { hpfFrom0to1, 0.0201f, 10.0f + 2.0f * (0.0001f / 0.98f) * 190.0f, 0.001f, "hpf just above off" },
        { hpfFrom0to1, 0.51f, 200.0f, 0.01f, "hpf knee" },
        { hpfFrom0to1, 1.0f, 20000.0f, 0.01f, "hpf top" },
        { hpfFrom0to1, 1.5f, 20000.0f, 0.01f, "hpf above range is limited" },
        { hpfFrom0to1, 0.755f, 2000.0f, 0.5f, "hpf log half: sqrt(200 * 20000)" },
        { hpfTo0to1, 200.0f, 0.51f, 1.0e-6f, "hpf 200 Hz" },
        { hpfTo0to1, 20000.0f, 1.0f, 1.0e-6f, "hpf 20000 Hz" },
        { hpfTo0to1, 25000.0f, 1.0f, 1.0e-6f, "hpf above top" },
        { hpfTo0to1, 9.4f, 0.0f, 0.0f, "hpf below 10 is off" },
        { hpfTo0to1, 10.0f, 0.02f, 1.0e-6f, "hpf 10 Hz sits on the off edge" },
        { lpfFrom0to1, 0.0f, 10.0f, 1.0e-4f, "lpf bottom" },
        { lpfFrom0to1, 0.49f, 2000.0f, 0.01f, "lpf knee" },
        { lpfFrom0to1, 0.98f, 20001.0f, 0.0f, "lpf off zone" },
        { lpfFrom0to1, -1.0f, 10.0f, 1.0e-4f, "lpf below range is limited" },
        { lpfTo0to1, 2000.0f, 0.49f, 1.0e-6f, "lpf 2000 Hz" },
        { lpfTo0to1, 20001.0f, 1.0f, 0.0f, "lpf off" },
        { lpfTo0to1, 20000.0f, 0.98f, 1.0e-6f, "lpf 20000 Hz sits on the off edge" },
        { lpfTo0to1, 3.0f, 0.0f, 1.0e-6f, "lpf below 10 Hz" },
        { hpfDivu, 150.4f, 150.0f, 0.0f, "hpf legal value rounds" },
        { hpfDivu, 9.6f, 10.0f, 0.0f, "hpf legal 9.6 rounds up to 10" },
        { hpfDivu, 9.4f, 0.0f, 0.0f, "hpf legal below 10 is off" },
        { lpfDivu, 20000.6f, 20001.0f, 0.0f, "lpf legal above top is off" },
        { lpfDivu, 2.0f, 10.0f, 0.0f, "lpf legal below 10" },
    };
} // namespace

TEST (FilterRanges, MappingsMatchTheScaleAtItsEdgesAndKnees)
{
    for (const auto& c : mappingCases)
        EXPECT_NEAR (c.function (c.input), c.expected, c.tolerance) << c.label;
}

// Rounding after the round trip absorbs the float error of the log mapping, so each whole hertz
// must come back as itself. The last two checks pin what the shared edges come back as: the OFF
// value, not the hertz that went in.
TEST (FilterRanges, EveryWholeFrequencyRoundTripsThroughTheNormalisedForm)
{
    const auto hpf = makeHpfRange();
    const auto lpf = makeLpfRange();

    // 10 Hz on the HPF and 20000 Hz on the LPF share their normalised value with OFF.
    for (int hz = 11; hz <= 20000; ++hz)
        ASSERT_EQ (std::round (hpf.convertFrom0to1 (hpf.convertTo0to1 ((float) hz))), (float) hz) << hz;

    // ASSERT stops at the first failing frequency and prints it, instead of reporting thousands of
    // failures.
    for (int hz = 10; hz < 20000; ++hz)
        ASSERT_EQ (std::round (lpf.convertFrom0to1 (lpf.convertTo0to1 ((float) hz))), (float) hz) << hz;

    EXPECT_EQ (hpf.convertFrom0to1 (hpf.convertTo0to1 (10.0f)), hpfOff);
    EXPECT_EQ (lpf.convertFrom0to1 (lpf.convertTo0to1 (20000.0f)), lpfOff);
}

// Values round to whole hertz before the OFF test. 150.6 shows 151, HPF 9.4 rounds below 10 and
// shows OFF while 9.5 shows 10, and LPF 20000.6 rounds past 20000 to OFF.
TEST (FilterRanges, TextsShowOffAndWholeHertz)
{
    struct TextCase
    {
        juce::String (*function) (float, int);
        float value;
        const char* expected;
    };

    const TextCase cases[] {
        { hpfValueToText, 0.0f, "OFF" },
        { hpfValueToText, 9.4f, "OFF" },
        { hpfValueToText, 9.5f, "10" },
        { hpfValueToText, 150.6f, "151" },
        { hpfValueToText, 20000.0f, "20000" },
        { lpfValueToText, 20000.4f, "20000" },
        { lpfValueToText, 20000.6f, "OFF" },
        { lpfValueToText, 20001.0f, "OFF" },
        { lpfValueToText, 10.0f, "10" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.function (c.value, 0), c.expected) << c.value;
}

// Text is trimmed and matched to OFF ignoring case, and a trailing unit is accepted ("151.4 Hz"
// gives 151). Below 10 Hz the HPF gives OFF (0) and the LPF gives 10. Above 20000 the HPF gives
// 20000 and the LPF gives OFF (20001). Non-numbers, nan included, give 0 on the HPF and 10 on the
// LPF.
TEST (FilterRanges, TypedTextParsesWithOffAndLimits)
{
    struct ParseCase
    {
        float (*function) (const juce::String&);
        const char* text;
        float expected;
    };

    const ParseCase cases[] {
        { hpfTextToValue, " Off ", 0.0f },
        { hpfTextToValue, "OFF", 0.0f },
        { hpfTextToValue, "5", 0.0f },
        { hpfTextToValue, "25000", 20000.0f },
        { hpfTextToValue, "151.4 Hz", 151.0f },
        { hpfTextToValue, "rubbish", 0.0f },
        { hpfTextToValue, "nan", 0.0f },
        { lpfTextToValue, "off", 20001.0f },
        { lpfTextToValue, "3", 10.0f },
        { lpfTextToValue, "25000", 20001.0f },
        { lpfTextToValue, "20000", 20000.0f },
        { lpfTextToValue, "rubbish", 10.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.function (c.text), c.expected) << c.text;
}

// The on tests round first: HPF 9.5 is on, LPF 20000.5 is off, and NaN is off on both. The cutoffs
// stay usable when off: HPF off runs at 10 Hz, and LPF off or NaN runs at 20000 Hz. The LPF is
// limited to 0.49 of the sample rate, so 15000 Hz at 8000 Hz gives 3920 Hz.
TEST (FilterRanges, ProcessingHelpersTreatOffAndLostValuesAsOff)
{
    EXPECT_FALSE (hpfIsOn (9.4f));
    EXPECT_TRUE (hpfIsOn (9.5f));
    EXPECT_FALSE (hpfIsOn (std::nanf ("")));
    EXPECT_TRUE (lpfIsOn (20000.4f));
    EXPECT_FALSE (lpfIsOn (20000.5f));
    EXPECT_FALSE (lpfIsOn (std::nanf ("")));

    EXPECT_EQ (hpfCutoffHz (0.0f), 10.0f);
    EXPECT_EQ (hpfCutoffHz (123.4f), 123.0f);
    EXPECT_EQ (lpfCutoffHz (20001.0f, 48000.0), 20000.0f);
    EXPECT_EQ (lpfCutoffHz (15000.0f, 8000.0), 0.49f * 8000.0f);
    EXPECT_EQ (lpfCutoffHz (std::nanf (""), 48000.0), 20000.0f);
}
