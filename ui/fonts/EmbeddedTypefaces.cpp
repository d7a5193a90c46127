#include "EmbeddedTypefaces.h"
#include "FontDataCheck.h"

#include <BinaryData.h>

namespace
{
    // The cell is deliberately never deleted: fonts held by objects that are destroyed during
    // module unload may still refer to the typeface, so it must outlive every static.
    juce::Typeface::Ptr& makeCell (const char* data, int size)
    {
        return *new juce::Typeface::Ptr (createTypefaceFromFontData (data, (std::size_t) juce::jmax (0, size)));
    }
} // namespace

juce::Typeface::Ptr getMontserratMediumTypeface()
{
    static auto& cell = makeCell (BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize);
    return cell;
}

juce::Typeface::Ptr getMontserratBoldTypeface()
{
    static auto& cell = makeCell (BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize);
    return cell;
}

juce::Typeface::Ptr getMontserratLightTypeface()
{
    static auto& cell = makeCell (BinaryData::MontserratLight_ttf, BinaryData::MontserratLight_ttfSize);
    return cell;
}

juce::Typeface::Ptr getJostBlackTypeface()
{
    static auto& cell = makeCell (BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize);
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
