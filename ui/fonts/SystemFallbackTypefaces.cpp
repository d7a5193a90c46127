#include "SystemFallbackTypefaces.h"

namespace
{
    // After the platform's default sans-serif: faces that cover many scripts on Linux
    // distributions and on Windows, in the order they look closest to a plain sans-serif.
    constexpr const char* wideCoverageFamilies[] {
        "DejaVu Sans", "Noto Sans", "Segoe UI", "Tahoma", "Arial", "Liberation Sans", "FreeSans",
        "Noto Sans Hebrew", "Noto Sans Armenian", "Noto Sans CJK SC", "Noto Sans CJK JP", "Source Han Sans",
        "Droid Sans Fallback", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Microsoft YaHei", "Yu Gothic",
        "Meiryo", "Malgun Gothic", "SimSun", "MS Gothic", "Arial Unicode MS", "Segoe UI Symbol", "Symbola"
    };

    constexpr const char* regularStyles[] { "Regular", "Book", "Normal", "Roman", "Medium" };

    juce::String defaultSansSerifFamily()
    {
        const juce::Font placeholder (juce::Font::getDefaultSansSerifFontName(), 10.0f, juce::Font::plain);
        const auto typeface = juce::Font::getDefaultTypefaceForFont (placeholder);
        return typeface != nullptr ? typeface->getName() : juce::String();
    }

    juce::String pickStyle (const juce::String& family, bool bold)
    {
        const auto styles = juce::Font::findAllTypefaceStyles (family);

        if (bold && styles.contains ("Bold", true))
            return "Bold";
        for (auto* style : regularStyles)
            if (styles.contains (style, true))
                return style;
        return styles.isEmpty() ? juce::String ("Regular") : styles[0];
    }

    std::vector<juce::Typeface::Ptr> findFallbacks (bool bold)
    {
        const auto installed = juce::Font::findAllTypefaceNames();

        juce::StringArray families;
        families.add (defaultSansSerifFamily());
        for (auto* family : wideCoverageFamilies)
            families.add (family);

        std::vector<juce::Typeface::Ptr> faces;
        juce::StringArray taken;

        for (const auto& family : families)
        {
            // Windows hands out a substitute for any name, so only installed families count.
            const auto index = installed.indexOf (family, true);
            if (family.isEmpty() || index < 0 || taken.contains (installed[index], true))
                continue;

            const auto& name = installed[index];
            taken.add (name);
            if (auto face = juce::Typeface::createSystemTypefaceFor (juce::Font (name, pickStyle (name, bold), 10.0f)))
                faces.push_back (face);
        }

        return faces;
    }
} // namespace

std::vector<juce::Typeface::Ptr> getSystemFallbackTypefaces (bool bold)
{
    // Never deleted, like the embedded typefaces: fonts alive during module unload may use them.
    if (bold)
    {
        static const auto& boldFaces = *new std::vector<juce::Typeface::Ptr> (findFallbacks (true));
        return boldFaces;
    }

    static const auto& regularFaces = *new std::vector<juce::Typeface::Ptr> (findFallbacks (false));
    return regularFaces;
}
