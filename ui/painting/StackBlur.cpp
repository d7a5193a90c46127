/*
 * Blurs images in place with StackBlur, whose triangular weights are kept as running sums so each
 * pixel costs the same at any radius. makeDivisionTables builds the multiplier and shift that
 * replace division by the weight sum, at compile time. blurLine runs one row or column through a
 * circular stack of 2 * radius + 1 pixels. blurImage checks the image and feeds every row, then
 * every column, to blurLine. The public functions differ only in channel count and expected
 * format.
 */
#include "ui/painting/StackBlur.h"

#include <array>

namespace
{
    constexpr int maxRadius = 254;

    struct DivisionTables
    {
        std::array<juce::uint32, maxRadius + 1> multipliers {};
        std::array<int, maxRadius + 1> shifts {};
    };

    // StackBlur's published tables: for each radius the smallest shift that puts
    // 2^shift / (radius + 1)^2 above 256, and that quotient rounded up as the multiplier.
    constexpr DivisionTables makeDivisionTables()
    {
        DivisionTables tables;

        for (int r = 0; r <= maxRadius; ++r)
        {
            // For radius 2 the weight sum is 9 and 256 * 9 = 2304; the first power of two above
            // that is 4096, so the shift is 12 and the multiplier is ceil (4096 / 9) = 456.
            const auto weightSum = (unsigned long long) (r + 1) * (unsigned long long) (r + 1);
            int shift = 0;

            while ((1ull << shift) <= 256ull * weightSum)
                ++shift;

            tables.shifts[(size_t) r] = shift;
            tables.multipliers[(size_t) r] = (juce::uint32) (((1ull << shift) + weightSum - 1) / weightSum);
        }

        return tables;
    }

    constexpr auto divisionTables = makeDivisionTables();

    static_assert (divisionTables.multipliers[0] == 512 && divisionTables.multipliers[1] == 512
                   && divisionTables.multipliers[2] == 456 && divisionTables.multipliers[3] == 512
                   && divisionTables.multipliers[4] == 328 && divisionTables.multipliers[254] == 259);
    static_assert (divisionTables.shifts[0] == 9 && divisionTables.shifts[1] == 11 && divisionTables.shifts[2] == 12
                   && divisionTables.shifts[3] == 13 && divisionTables.shifts[4] == 13 && divisionTables.shifts[254] == 24);

    /** Blurs count pixels that lie step bytes apart, each of `channels` bytes, in place. */
    template <int channels>
    void blurLine (juce::uint8* start, int count, int step, int radius, juce::uint8* stack)
    {
        // Weights rise from 1 at each end of the window to radius + 1 at its centre and sum to
        // (radius + 1)^2; for radius 2 they are 1, 2, 3, 2, 1.
        const int div = 2 * radius + 1;
        const auto mul = divisionTables.multipliers[(size_t) radius];
        const auto shift = divisionTables.shifts[(size_t) radius];
        const int last = count - 1;

        constexpr auto lanes = (size_t) channels;
        juce::uint32 sum[lanes] {}, sumIn[lanes] {}, sumOut[lanes] {};
        const juce::uint8* src = start;

        // Slots 0..radius all hold the first pixel, which repeats the edge; sumOut collects this
        // left half and the centre.
        for (int i = 0; i <= radius; ++i)
        {
            auto* slot = stack + i * channels;

            for (int c = 0; c < channels; ++c)
            {
                slot[c] = src[c];
                sum[c] += (juce::uint32) src[c] * (juce::uint32) (i + 1);
                sumOut[c] += src[c];
            }
        }

        // src stops at the last pixel, so a line shorter than the radius repeats that pixel; sumIn
        // collects the right half.
        for (int i = 1; i <= radius; ++i)
        {
            if (i <= last)
                src += step;

            auto* slot = stack + (i + radius) * channels;

            for (int c = 0; c < channels; ++c)
            {
                slot[c] = src[c];
                sum[c] += (juce::uint32) src[c] * (juce::uint32) (radius + 1 - i);
                sumIn[c] += src[c];
            }
        }

        int sp = radius;
        int xp = juce::jmin (radius, last);
        src = start + xp * step;
        auto* dst = start;

        for (int x = 0; x < count; ++x)
        {
            for (int c = 0; c < channels; ++c)
            {
                dst[c] = (juce::uint8) ((sum[c] * mul) >> shift);
                sum[c] -= sumOut[c];
            }

            dst += step;

            // Subtracting sumOut has lowered each left-half weight by one; the slot radius places
            // behind the centre holds the oldest pixel, which is dropped and reused for the
            // incoming one.
            auto stackStart = sp + div - radius;

            if (stackStart >= div)
                stackStart -= div;

            auto* leaving = stack + stackStart * channels;

            for (int c = 0; c < channels; ++c)
                sumOut[c] -= leaving[c];

            // The incoming pixel always lies past x except on the final step, where its value
            // reaches no further output, so in-place writes never feed a later result.
            if (xp < last)
            {
                src += step;
                ++xp;
            }

            // Adding sumIn raises each right-half weight by one, giving the new pixel weight 1.
            for (int c = 0; c < channels; ++c)
            {
                leaving[c] = src[c];
                sumIn[c] += src[c];
                sum[c] += sumIn[c];
            }

            if (++sp >= div)
                sp = 0;

            const auto* centre = stack + sp * channels;

            for (int c = 0; c < channels; ++c)
            {
                sumOut[c] += centre[c];
                sumIn[c] -= centre[c];
            }
        }
    }

    template <int channels>
    void blurImage (juce::Image& image, juce::Image::PixelFormat format, int radius)
    {
        if (!image.isValid() || image.getFormat() != format || image.getWidth() <= 0 || image.getHeight() <= 0
            || radius < 1)
            return;

        radius = juce::jmin (radius, maxRadius);

        // One buffer sized for the largest radius serves every line of both passes.
        juce::uint8 stack[(size_t) (2 * maxRadius + 1) * (size_t) channels];
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < data.height; ++y)
            blurLine<channels> (data.getLinePointer (y), data.width, data.pixelStride, radius, stack);

        // The columns read the output of the row pass, which makes the blur two-dimensional.
        for (int x = 0; x < data.width; ++x)
            blurLine<channels> (data.getPixelPointer (x, 0), data.height, data.lineStride, radius, stack);
    }
} // namespace

void stackBlurARGB (juce::Image& image, int radius)
{
    blurImage<4> (image, juce::Image::ARGB, radius);
}

void stackBlurRGB (juce::Image& image, int radius)
{
    blurImage<3> (image, juce::Image::RGB, radius);
}

void stackBlurSingleChannel (juce::Image& image, int radius)
{
    blurImage<1> (image, juce::Image::SingleChannel, radius);
}

juce::uint32 getStackBlurMultiplier (int radius)
{
    // Unlike the blur, these accept radius 0; values outside 0..254 are clamped.
    return divisionTables.multipliers[(size_t) juce::jlimit (0, maxRadius, radius)];
}

int getStackBlurShift (int radius)
{
    return divisionTables.shifts[(size_t) juce::jlimit (0, maxRadius, radius)];
}
