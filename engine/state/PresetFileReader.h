#pragma once

#include <juce_core/juce_core.h>

/** Reads preset files defensively, since they may come from anywhere: a file larger than any
    preset could be is refused unread, a document that XmlInputGuard refuses (a DOCTYPE, too many
    references, nesting far deeper than a preset, many more elements, attributes or names than
    a preset holds) is refused before parsing, and nothing outside
    the file itself is ever opened. */
namespace PresetFileReader
{
    /** Factory presets are under 1 KB and saved ones a few KB; anything near this is not a preset. */
    inline constexpr juce::int64 maxPresetFileBytes = 1 << 20;

    /** The file's XML document element; null when the file is missing, empty, too large, not
        well-formed XML or refused as above. UTF-8 and UTF-16 text with or without byte-order mark
        are accepted. */
    std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file, juce::int64 maxBytes = maxPresetFileBytes);
} // namespace PresetFileReader
