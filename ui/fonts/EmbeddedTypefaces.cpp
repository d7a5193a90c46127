#include "EmbeddedTypefaces.h"
#include "FallbackTypeface.h"
#include "FontDataCheck.h"
#include "FontVerticalMetrics.h"
#include "SystemFallbackTypefaces.h"

#include <BinaryData.h>

namespace
{
    juce::Typeface::Ptr createEmbeddedTypeface (const char* data, int size, const char* family, const char* style, bool bold)
    {
        const auto byteCount = (std::size_t) juce::jmax (0, size);
        auto face = createTypefaceFromFontData (data, byteCount);
        if (face == nullptr)
            return nullptr;

        MainFaceMetrics metrics;
#if JUCE_WINDOWS
        // GDI scales a face by its Windows ascent and descent, FreeType by the 'hhea' ones; for
        // Montserrat the first is 28% taller, so text came out that much smaller on Windows.
        // Sized and placed by 'hhea', and drawn from plain outlines without the framework's
        // snapping to pixel rows, the text comes out as on Linux.
        if (const auto vertical = readFontVerticalMetrics (data, byteCount))
        {
            metrics.glyphScale = vertical->windowsToPortableScale();
            metrics.ascent = vertical->portableAscent();
        }
        metrics.plainOutlines = true;
#endif

        // The family and style are the ones the font file declares; they are given here because
        // Windows names an in-memory font by its full name and leaves the style empty.
        return new FallbackTypeface (
            face, family, style, [bold]
            { return getSystemFallbackTypefaces (bold); },
            metrics);
    }

    // The cell is deliberately never deleted: fonts held by objects that are destroyed during
    // module unload may still refer to the typeface, so it must outlive every static.
    juce::Typeface::Ptr& makeCell (const char* data, int size, const char* family, const char* style, bool bold)
    {
        return *new juce::Typeface::Ptr (createEmbeddedTypeface (data, size, family, style, bold));
    }
} // namespace

juce::Typeface::Ptr getMontserratMediumTypeface()
{
    static auto& cell = makeCell (BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize, "Montserrat", "Medium", false);
    return cell;
}

juce::Typeface::Ptr getMontserratBoldTypeface()
{
    static auto& cell = makeCell (BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize, "Montserrat", "Bold", true);
    return cell;
}

juce::Typeface::Ptr getMontserratLightTypeface()
{
    static auto& cell = makeCell (BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize, "Montserrat", "Light", false);
    return cell;
}

juce::Typeface::Ptr getJostBlackTypeface()
{
    static auto& cell = makeCell (BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize, "Jost", "Black", true);
    return cell;
}

void preloadTypefaces()
{
    getMontserratMediumTypeface();
    getMontserratLightTypeface();
    getMontserratBoldTypeface();
    getJostBlackTypeface();
}

juce::Typeface::Ptr chooseTypefaceForFont (const juce::Font& font)
{
    preloadTypefaces();
    const auto name = font.getTypefaceName().toLowerCase();

    if (name.contains ("montserrat"))
    {
        // "light" wins over the bold flag: a bold "Montserrat Light" stays light.
        if (name.contains ("light"))
            return getMontserratLightTypeface();
        return font.isBold() ? getMontserratBoldTypeface() : getMontserratMediumTypeface();
    }

    if (name.contains ("jost"))
        return getJostBlackTypeface();

    return getMontserratMediumTypeface();
}
