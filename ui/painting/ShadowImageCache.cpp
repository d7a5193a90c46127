/*
 * Renders blurred rounded-rectangle shadow images and keeps each one in a process-wide map.
 * renderShadowImage fills the shape into a transparent image padded by getShadowMargin and then
 * blurs it. getCachedShadowImage turns its arguments into a ShadowCacheKey and renders only on a
 * miss. Nothing here erases entries, so the references it returns stay valid.
 */
#include "ui/painting/ShadowImageCache.h"

#include "ui/painting/StackBlur.h"

#include <map>

namespace
{
    std::map<ShadowCacheKey, juce::Image>& getShadowCache()
    {
        // Created once and deliberately never freed: paint calls of any plug-in instance may
        // still reach it while the module is being torn down.
        static auto* cache = new std::map<ShadowCacheKey, juce::Image>();
        return *cache;
    }
} // namespace

int getShadowMargin (int blurRadius)
{
    // The margin grows with the blur so the blurred edge fits: blur 8 gives 22, while blur 0 or
    // any negative blur gives the floor of 6.
    return juce::jmax (6, 2 * blurRadius + 6);
}

juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    const auto w = juce::jmax (1, width);
    const auto h = juce::jmax (1, height);
    const auto margin = getShadowMargin (blurRadius);

    juce::Image image (juce::Image::ARGB, w + 2 * margin, h + 2 * margin, true, juce::NativeImageType());

    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) margin, (float) margin, (float) w, (float) h, cornerRadius);
    }

    if (image.isValid() && image.getWidth() > 0 && image.getHeight() > 0 && blurRadius > 0)
    {
        // Radius 1 is raised to 2; blur 0 skips blurring altogether here.
        const auto radius = blurRadius < 2 ? 2 : juce::jmin (blurRadius, 254);

        switch (image.getFormat())
        {
            case juce::Image::RGB:
                stackBlurRGB (image, radius);
                break;
            case juce::Image::ARGB:
                stackBlurARGB (image, radius);
                break;
            case juce::Image::SingleChannel:
                stackBlurSingleChannel (image, radius);
                break;
            case juce::Image::UnknownFormat:
            default:
                break;
        }
    }

    return image;
}

const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    auto& cache = getShadowCache();
    const auto w = juce::jmax (1, width);
    const auto h = juce::jmax (1, height);
    // A blur below 2 becomes 2 for both the key and the render, so blur 0 is still blurred here,
    // unlike a direct renderShadowImage call.
    const auto blur = juce::jmax (2, blurRadius);
    // The corner radius is keyed in hundredths (18.0 becomes 1800), so radii that round to the
    // same hundredth share one image.
    const ShadowCacheKey key { w, h, juce::roundToInt (cornerRadius * 100.0f), blur, (int) colour.getARGB() };

    if (auto found = cache.find (key); found != cache.end())
        return found->second;

    return cache.emplace (key, renderShadowImage (w, h, cornerRadius, colour, blur)).first->second;
}

size_t getShadowCacheSize()
{
    return getShadowCache().size();
}
