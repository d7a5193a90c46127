/*
 * Tests the stack blur routines on small software images where each output byte can be worked out
 * by hand. makeImage builds cleared images, setByteEverywhere writes one value into every byte of
 * a single pixel, and bytesOfChannel reads one byte offset from each pixel, row by row. This lets
 * each channel be compared as a flat list. The tests cover the fixed-point division tables, exact
 * results for radii 1 and 2, edge padding, radius limits, and inputs the routines must leave
 * unchanged.
 */
#include "ui/painting/StackBlur.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image makeImage (juce::Image::PixelFormat format, int w, int h)
    {
        // SoftwareImageType keeps the pixels in memory, where BitmapData can read and write them
        // directly.
        return juce::Image (format, w, h, true, juce::SoftwareImageType());
    }

    void setByteEverywhere (juce::Image& image, int x, int y, juce::uint8 value)
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        auto* p = data.getPixelPointer (x, y);
        // pixelStride is the byte count of one pixel, so every channel of the pixel, alpha
        // included, gets the value.
        for (int i = 0; i < data.pixelStride; ++i)
            p[i] = value;
    }

    std::vector<int> bytesOfChannel (const juce::Image& image, int channel)
    {
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        std::vector<int> out;
        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x)
                out.push_back (data.getPixelPointer (x, y)[channel]);
        return out;
    }
} // namespace

TEST (StackBlur, DivisionTablesMatchThePublishedOnes)
{
    const juce::uint32 firstMultipliers[] { 512, 512, 456, 512, 328, 456, 335, 512, 405, 328, 271, 456, 388, 335, 292, 512 };
    const int firstShifts[] { 9, 11, 12, 13, 13, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 17 };

    for (int r = 0; r < 16; ++r)
    {
        EXPECT_EQ (getStackBlurMultiplier (r), firstMultipliers[r]) << r;
        EXPECT_EQ (getStackBlurShift (r), firstShifts[r]) << r;
    }

    // Samples further on, and the property the fixed-point division relies on: the largest
    // weighted sum times the multiplier still fits 32 bits and divides by the weight sum.
    EXPECT_EQ (getStackBlurMultiplier (181), 507u);
    EXPECT_EQ (getStackBlurMultiplier (180), 257u);
    EXPECT_EQ (getStackBlurMultiplier (254), 259u);
    EXPECT_EQ (getStackBlurShift (254), 24);

    // For radius 1 the weights sum to 4 and the largest sum is 1020. Then 1020 x 512 = 522240, and
    // shifting that right by 11 gives exactly 255.
    for (int r = 0; r <= 254; ++r)
    {
        const auto weightSum = (juce::uint64) (r + 1) * (juce::uint64) (r + 1);
        const auto maxSum = 255u * weightSum;
        ASSERT_LT (maxSum * getStackBlurMultiplier (r), (juce::uint64) 1 << 32) << r;
        ASSERT_EQ ((maxSum * getStackBlurMultiplier (r)) >> getStackBlurShift (r), 255u) << r;
    }
}

TEST (StackBlur, ThreeByThreeDotMatchesHandComputedValues)
{
    // Radius 1 weighs the neighbours 1, 2, 1 and divides by 4 (512 >> 11), truncating.
    // Rows: 255 in the middle -> 63, 127, 63. Columns then: corners (0 + 0 + 63) / 4 = 15,
    // edges (0 + 0 + 127) / 4 = 31 and (0 + 126 + 0) / 4 = 31, centre (0 + 254 + 0) / 4 = 63.
    auto image = makeImage (juce::Image::ARGB, 3, 3);
    setByteEverywhere (image, 1, 1, 255);
    stackBlurARGB (image, 1);

    const std::vector<int> expected { 15, 31, 15, 31, 63, 31, 15, 31, 15 };

    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ (bytesOfChannel (image, channel), expected) << channel;
}

TEST (StackBlur, EdgePixelsRepeatBeyondTheEdge)
{
    // Radius 2 weighs 1, 2, 3, 2, 1 and multiplies by 456 >> 12. With 255 at the left edge:
    // x0 sees the edge three times (weights 1 + 2 + 3): 1530 * 456 >> 12 = 170;
    // x1 sees it with weights 1 + 2: 765 * 456 >> 12 = 85; x2 with weight 1: 28.
    auto image = makeImage (juce::Image::SingleChannel, 5, 1);
    setByteEverywhere (image, 0, 0, 255);
    stackBlurSingleChannel (image, 2);
    EXPECT_EQ (bytesOfChannel (image, 0), (std::vector<int> { 170, 85, 28, 0, 0 }));

    auto rgb = makeImage (juce::Image::RGB, 1, 5);
    // The same edge rule runs down a column. With 255 in the bottom pixel the sequence comes out
    // mirrored, and it is checked on each of the three RGB channels.
    setByteEverywhere (rgb, 0, 4, 255);
    stackBlurRGB (rgb, 2);

    for (int channel = 0; channel < 3; ++channel)
        EXPECT_EQ (bytesOfChannel (rgb, channel), (std::vector<int> { 0, 0, 28, 85, 170 })) << channel;
}

TEST (StackBlur, FlatImageStaysFlatAndLargeRadiiAreLimited)
{
    // A flat image of 200 must come back flat at every radius. Radius 1000 lies beyond 254, the
    // last radius the table check covers, and must still keep the image flat.
    for (const int radius : { 1, 7, 60, 254, 1000 })
    {
        auto image = makeImage (juce::Image::SingleChannel, 9, 4);
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 9; ++x)
                *data.getPixelPointer (x, y) = 200;

        stackBlurSingleChannel (image, radius);

        for (const auto v : bytesOfChannel (image, 0))
            ASSERT_EQ (v, 200) << radius;
    }
}

TEST (StackBlur, WrongFormatZeroRadiusAndEmptyImagesAreLeftAlone)
{
    auto image = makeImage (juce::Image::ARGB, 3, 3);
    setByteEverywhere (image, 1, 1, 255);

    // SingleChannel and RGB blurs given an ARGB image, and an ARGB blur with radius 0, must all
    // leave the single bright pixel where it was.
    stackBlurSingleChannel (image, 3);
    stackBlurRGB (image, 3);
    stackBlurARGB (image, 0);
    EXPECT_EQ (bytesOfChannel (image, 0), (std::vector<int> { 0, 0, 0, 0, 255, 0, 0, 0, 0 }));

    juce::Image empty;
    // A null image must be accepted and must not become valid.
    stackBlurARGB (empty, 4);
    EXPECT_FALSE (empty.isValid());
}
