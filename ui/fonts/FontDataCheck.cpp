/*
 * Checks font file bytes against the sfnt layout before any font engine sees them, then builds a
 * typeface from bytes that pass. isPlausibleFontData reads the offset table, walks the table
 * directory once, records which needed tables appear and where 'head' lies, and then checks the
 * header's magic number; createTypefaceFromFontData runs that check first and also rejects a face
 * the engine cannot name.
 */
#include "FontDataCheck.h"

#include <array>
#include <cstdint>

namespace
{
    constexpr std::size_t offsetTableSize = 12;
    constexpr std::size_t tableRecordSize = 16;
    // Caps the directory at 256 records, so it can span at most 12 + 256 x 16 = 4108 bytes.
    constexpr std::uint32_t maxTables = 256;
    constexpr std::size_t headMinimumLength = 54;
    constexpr std::uint32_t headMagic = 0x5F0F3CF5;

    std::uint32_t readU32 (const std::uint8_t* p) noexcept
    {
        return (std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16) | (std::uint32_t (p[2]) << 8) | std::uint32_t (p[3]);
    }

    std::uint16_t readU16 (const std::uint8_t* p) noexcept
    {
        return (std::uint16_t) ((p[0] << 8) | p[1]);
    }

    constexpr std::uint32_t tag (const char (&t)[5]) noexcept
    {
        return (std::uint32_t (std::uint8_t (t[0])) << 24) | (std::uint32_t (std::uint8_t (t[1])) << 16) | (std::uint32_t (std::uint8_t (t[2])) << 8) | std::uint32_t (std::uint8_t (t[3]));
    }

    bool isKnownSfntVersion (std::uint32_t version) noexcept
    {
        return version == 0x00010000u || version == tag ("OTTO") || version == tag ("true");
    }
} // namespace

bool isPlausibleFontData (const void* data, std::size_t size) noexcept
{
    // The 12-byte offset table holds the version at byte 0 and the table count at byte 4, so
    // anything shorter cannot be read.
    if (data == nullptr || size < offsetTableSize)
        return false;

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    if (!isKnownSfntVersion (readU32 (bytes)))
        return false;

    const auto numTables = readU16 (bytes + 4);
    if (numTables == 0 || numTables > maxTables)
        return false;

    // For example, 10 tables end the directory at 12 + 10 x 16 = 172 bytes, and every table must
    // start at or after that point.
    const auto directoryEnd = offsetTableSize + numTables * tableRecordSize;
    if (directoryEnd > size)
        return false;

    enum Required
    {
        head,
        hhea,
        hmtx,
        maxp,
        cmap,
        name,
        glyf,
        loca,
        cff,
        cff2,
        numRequired
    };
    constexpr std::array<std::uint32_t, numRequired> requiredTags { tag ("head"), tag ("hhea"), tag ("hmtx"), tag ("maxp"),
        tag ("cmap"), tag ("name"), tag ("glyf"), tag ("loca"),
        tag ("CFF "), tag ("CFF2") };
    std::array<bool, numRequired> found {};
    const std::uint8_t* headTable = nullptr;
    std::uint64_t headLength = 0;

    for (std::size_t i = 0; i < numTables; ++i)
    {
        const auto* record = bytes + offsetTableSize + i * tableRecordSize;
        const auto tableTag = readU32 (record);
        // Each 16-byte record holds tag, checksum, offset and length; widening to 64 bits keeps
        // offset + length from wrapping past 2^32.
        const std::uint64_t offset = readU32 (record + 8);
        const std::uint64_t length = readU32 (record + 12);

        if (offset < directoryEnd || offset + length > size)
            return false;

        for (std::size_t r = 0; r < requiredTags.size(); ++r)
        {
            if (tableTag == requiredTags[r])
                found[r] = true;
        }

        // When 'head' appears more than once, the last record wins.
        if (tableTag == requiredTags[head])
        {
            headTable = bytes + offset;
            headLength = length;
        }
    }

    // Outlines may come as TrueType 'glyf' with its 'loca' index, or as 'CFF ' or 'CFF2'.
    const auto hasOutlines = (found[glyf] && found[loca]) || found[cff] || found[cff2];
    if (!(found[head] && found[hhea] && found[hmtx] && found[maxp] && found[cmap] && found[name] && hasOutlines))
        return false;

    // headTable is set here because 'head' was required above; 54 bytes cover the 4-byte magic at
    // offset 12.
    return headLength >= headMinimumLength && readU32 (headTable + 12) == headMagic;
}

juce::Typeface::Ptr createTypefaceFromFontData (const void* data, std::size_t size)
{
    if (!isPlausibleFontData (data, size))
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, size);

    // A face without a family name cannot back a juce::Font.
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;

    return typeface;
}
