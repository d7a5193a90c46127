#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The five presets that ship with the plug-in, written into the library's "Factory" folder. */
namespace FactoryPresets
{
    /** One preset's values in the parameters' own units. */
    struct Row
    {
        const char* fileName;
        float inputGain, outputGain, divuPedalSensitivity, divuPedalDivu, divuPedalOutput, globalMix,
            hpfHz, lpfHz, limiterButton, filterButton, msDelayForPhase;
    };

    inline constexpr const char* defaultFileName = "Default.zel";

    /** In the order they are installed. */
    inline constexpr std::array<Row, 5> rows { {
        { "Default.zel", 0.0f, 0.0f, 5.0f, 50.0f, 0.0f, 100.0f, 10.0f, 20000.0f, 0.0f, 0.0f, 0.0f },
        { "Punchy Pancakes.zel", 0.0f, 0.0f, 7.5f, 38.0f, 1.5f, 100.0f, 35.0f, 18000.0f, 0.0f, 0.0f, 0.0f },
        { "Glue Factory.zel", 0.0f, -0.5f, 6.2f, 64.0f, -1.5f, 92.0f, 20.0f, 16000.0f, 0.0f, 1.0f, 0.0f },
        { "Drumzilla Hug.zel", 0.0f, 0.0f, 8.8f, 28.0f, 2.0f, 100.0f, 45.0f, 19000.0f, 1.0f, 0.0f, 0.0f },
        { "Whisper Smasher.zel", 6.0f, -2.0f, 9.2f, 82.0f, 0.5f, 85.0f, 60.0f, 15000.0f, 1.0f, 1.0f, 0.25f },
    } };

    /** The exact file text of one preset: LF line ends, no byte-order mark, a fixed line order. */
    juce::String buildPresetXml (const Row& row);

    /** The text for a factory file name (letter case ignored); empty for any other name. */
    juce::String factoryPresetXml (const juce::String& fileName);
} // namespace FactoryPresets
