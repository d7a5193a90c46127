/*
 * Renders one stereo programme through a fresh plug-in instance once for each way a host can lay
 * out its buffers, and checks that every layout gives output bit for bit equal to the render with
 * separate buffers. render() builds the instance, sets two parameters, feeds numBlocks blocks and
 * collects whatever the output pointers hold after each process() call. The reference render must
 * also leave its left input unchanged and must not be near silence, so that matching outputs mean
 * something.
 */
#include "HostedPlugin.h"
#include "Vst3Plugin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
    constexpr int blockSize = 64;
    // 40 blocks of 64 give 2560 samples per channel, the length the test asserts for the
    // reference.
    constexpr int numBlocks = 40;

    // Where a host puts a block's audio: its own input and output buffers, or one buffer for
    // both, or output buffers that are another channel's input.
    enum class Buffers
    {
        separate,
        inPlace,
        swapped,
        rightOutputIsLeftInput
    };

    struct Rendered
    {
        std::vector<float> left, right;
        bool inputUntouched = true;
    };

    float programme (int channel, int i)
    {
        // The index is the sample's position in the whole render (block * blockSize + i), so the
        // signal runs on across block edges. Channel 1's slow sine runs at twice channel 0's rate,
        // and the 0.9 term is the same on both channels. The peak stays at or below 0.9.
        return 0.7f * std::sin (0.031f * (float) i * (float) (channel + 1)) + 0.2f * std::sin (0.9f * (float) i);
    }

    Rendered render (Buffers buffers)
    {
        Vst3Plugin plugin (moduleBinary().getFullPathName().toStdString(), 48000.0, blockSize);
        EXPECT_EQ (plugin.error(), "");
        // An empty Rendered makes the reference's length assertion fail instead of comparing empty
        // vectors.
        if (!plugin.error().empty())
            return {};

        // The limiter in "Aggro" and a high sensitivity, so that every stage does audible work.
        plugin.setParameter (Vst3Plugin::juceParameterId ("limiterButton"), 1.0);
        plugin.setParameter (Vst3Plugin::juceParameterId ("divuPedalSensitivity"), 0.9);

        Rendered rendered;
        std::vector<float> inLeft (blockSize), inRight (blockSize), outLeft (blockSize), outRight (blockSize);

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                inLeft[(size_t) i] = programme (0, block * blockSize + i);
                inRight[(size_t) i] = programme (1, block * blockSize + i);
            }

            // Copied before process() so that the separate layout can check that the plug-in left
            // its input alone.
            const auto inputCopy = inLeft;
            float* out[2] { outLeft.data(), outRight.data() };
            // In place, each output is its own input. Swapped, the left output goes into inRight
            // while that buffer is still being read. In the last layout only the right output
            // aliases inLeft.
            if (buffers == Buffers::inPlace)
                out[0] = inLeft.data(), out[1] = inRight.data();
            else if (buffers == Buffers::swapped)
                out[0] = inRight.data(), out[1] = inLeft.data();
            else if (buffers == Buffers::rightOutputIsLeftInput)
                out[1] = inLeft.data();

            // Both inputs are rebuilt at the start of every block, so a layout that overwrites
            // them does not carry into the next block's input.
            plugin.process (inLeft.data(), inRight.data(), out[0], out[1], blockSize);

            // Read through out[], so an aliased layout collects what the plug-in wrote into the
            // input buffers.
            rendered.left.insert (rendered.left.end(), out[0], out[0] + blockSize);
            rendered.right.insert (rendered.right.end(), out[1], out[1] + blockSize);
            // The other layouts write into the input on purpose, so only the separate layout can
            // check it.
            if (buffers == Buffers::separate)
                rendered.inputUntouched = rendered.inputUntouched && inputCopy == inLeft;
        }

        return rendered;
    }

    bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
    {
        // memcmp compares bit patterns, so 0.0 against -0.0 or any tiny rounding difference counts
        // as a mismatch.
        return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
    }
} // namespace

TEST (BareVst3Host, EveryArrangementOfTheHostsBuffersGivesTheSameOutput)
{
    const auto reference = render (Buffers::separate);
    ASSERT_EQ (reference.left.size(), (size_t) (blockSize * numBlocks));
    EXPECT_TRUE (reference.inputUntouched) << "the plug-in wrote into the host's input buffer";

    auto loudest = 0.0f;
    for (auto sample : reference.left)
        loudest = std::max (loudest, std::fabs (sample));
    // Without audible output, identical silence from every layout would pass trivially.
    EXPECT_GT (loudest, 0.1f) << "the plug-in produced audio";

    const struct
    {
        Buffers buffers;
        const char* name;
    } arrangements[] {
        { Buffers::inPlace, "in place" },
        { Buffers::swapped, "each output is the other channel's input" },
        { Buffers::rightOutputIsLeftInput, "the right output is the left input" },
    };

    for (const auto& arrangement : arrangements)
    {
        // A fresh instance with the same parameters, so the only difference from the reference is
        // the buffer layout.
        const auto rendered = render (arrangement.buffers);
        EXPECT_TRUE (sameBits (rendered.left, reference.left)) << arrangement.name;
        EXPECT_TRUE (sameBits (rendered.right, reference.right)) << arrangement.name;
    }
}
