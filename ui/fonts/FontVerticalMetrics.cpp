/*
 * Reads the 'hhea' and 'OS/2' vertical metrics straight from font bytes and turns them into
 * ratios. readFontVerticalMetrics validates the whole file first, so findTable can trust the
 * directory and every table's bounds without checking them again.
 */
#include "FontVerticalMetrics.h"
#include "FontDataCheck.h"

#include <cstdint>

namespace
{
    constexpr std::size_t offsetTableSize = 12;
    constexpr std::size_t tableRecordSize = 16;

    std::uint32_t readU32 (const std::uint8_t* p) noexcept
    {
        return (std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16) | (std::uint32_t (p[2]) << 8) | std::uint32_t (p[3]);
    }

    int readU16 (const std::uint8_t* p) noexcept { return (p[0] << 8) | p[1]; }
    // Sign-extends through int16_t, so the bytes FF 38 read as -200.
    int readS16 (const std::uint8_t* p) noexcept { return (int) (std::int16_t) (std::uint16_t) readU16 (p); }

    /** The table's bytes when it exists and holds at least minLength bytes. */
    const std::uint8_t* findTable (const std::uint8_t* bytes, const char* tag, std::size_t minLength) noexcept
    {
        const auto wanted = readU32 (reinterpret_cast<const std::uint8_t*> (tag));
        const auto numTables = (std::size_t) readU16 (bytes + 4);

        for (std::size_t i = 0; i < numTables; ++i)
        {
            const auto* record = bytes + offsetTableSize + i * tableRecordSize;
            if (readU32 (record) == wanted)
                return readU32 (record + 12) >= minLength ? bytes + readU32 (record + 8) : nullptr;
        }
        return nullptr;
    }
} // namespace

// With winAscent + winDescent = 1400 and ascender - descender = 968 - (-251) = 1219, this gives
// about 1.148. It needs a positive 'hhea' height, which readFontVerticalMetrics guarantees.
float FontVerticalMetrics::windowsToPortableScale() const
{
    return (float) (winAscent + winDescent) / (float) (ascender - descender);
}

float FontVerticalMetrics::portableAscent() const
{
    return (float) ascender / (float) (ascender - descender);
}

std::optional<FontVerticalMetrics> readFontVerticalMetrics (const void* data, std::size_t size)
{
    // The check also proves every table lies inside the data.
    if (!isPlausibleFontData (data, size))
        return std::nullopt;

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    const auto* hhea = findTable (bytes, "hhea", 8);
    // 78 bytes reach the end of the Windows descent field at offset 76.
    const auto* os2 = findTable (bytes, "OS/2", 78);
    if (hhea == nullptr || os2 == nullptr)
        return std::nullopt;

    FontVerticalMetrics metrics;
    metrics.ascender = readS16 (hhea + 4);
    metrics.descender = readS16 (hhea + 6);
    metrics.winAscent = readU16 (os2 + 74);
    metrics.winDescent = readU16 (os2 + 76);

    // Rejecting zero or negative heights keeps both ratio methods from dividing by zero or
    // flipping sign.
    if (metrics.ascender - metrics.descender <= 0 || metrics.winAscent + metrics.winDescent <= 0)
        return std::nullopt;
    return metrics;
}
