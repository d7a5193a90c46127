#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace trimbel::test
{
    /** Paints into a transparent ARGB image of the given size and returns it. */
    inline juce::Image renderToImage (int width, int height, const std::function<void (juce::Graphics&)>& paint)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        paint (g);
        return image;
    }

    /** The unpremultiplied colour of the pixel containing the point (x, y). */
    inline juce::Colour pixelAt (const juce::Image& image, float x, float y)
    {
        return image.getPixelAt ((int) std::floor (x), (int) std::floor (y));
    }

    /** True when every channel is within the tolerance of the expected colour. */
    inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        auto close = [tolerance] (int a, int b)
        { return std::abs (a - b) <= tolerance; };
        return close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue());
    }

    /** True when no pixel of the image has any opacity. */
    inline bool isFullyTransparent (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }

    /** The folder that receives rendered PNGs for review; created on demand. */
    inline juce::File renderFolder()
    {
#ifdef TRIMBEL_TEST_RENDER_DIR
        const juce::File folder (TRIMBEL_TEST_RENDER_DIR);
#else
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile ("renders");
#endif
        folder.createDirectory();
        return folder;
    }

    /** Writes an image as PNG into the render folder; true on success. */
    inline bool writeRender (const juce::Image& image, const juce::String& fileName)
    {
        const auto file = renderFolder().getChildFile (fileName);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        return out.openedOk() && png.writeImageToStream (image, out);
    }
} // namespace trimbel::test
