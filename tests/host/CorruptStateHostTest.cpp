/*
 * Tests that a hosted plug-in survives a damaged component state: loading such a chunk must stay
 * quick, leave processing finite and restore what is still readable. SavedState builds a source
 * instance with changed parameters and bypass on, captures its component state and splits it into
 * plug-in state and private data; makeChunk puts the parts back together with any size field or a
 * shortened identifier. The parameterised suite loads each tailCases chunk into a fresh instance
 * and checks it against its Expect value. A randomised test damages the chunk 600 times on one
 * instance, and a last test times an XML reference flood against plain text.
 */
#include "ComponentState.h"
#include "HostedPlugin.h"
#include "../support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

// JUCE's VST3 client appends its own private data to the component state:
//     [plug-in state][int64 0][private data][int64 private data size]["JUCEPrivateData"]
// A host hands the whole chunk back from a project file, so every part of it may be damaged.
namespace
{
    // Appended without a terminator, so identifierSize is its character count and an intact chunk
    // ends exactly on its last byte.
    constexpr const char* identifier = "JUCEPrivateData";
    constexpr size_t identifierSize = 15;
    // Both the leading zero and the private-data size are 64-bit fields stored little-endian, as
    // appendInt64 writes them.
    constexpr size_t sizeFieldBytes = 8;

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    // Only the two variable-length parts are kept; makeChunk rebuilds the zero, the size field and
    // the identifier around them.
    struct ComponentChunk
    {
        juce::MemoryBlock pluginState, privateData;
    };

    /** Splits a chunk the client wrote itself; its tail is known to be intact. */
    bool splitIntactChunk (const juce::MemoryBlock& chunk, ComponentChunk& parts)
    {
        // Worked example: total 100, tailBytes 23; the size field sits at offset 77; if it holds
        // 20, the plug-in state is 100 - 23 - 8 - 20 = 49 bytes, the zero is at 49..56 and the
        // private data at 57..76.
        const auto total = chunk.getSize();
        const auto* bytes = static_cast<const char*> (chunk.getData());
        constexpr auto tailBytes = identifierSize + sizeFieldBytes;

        // The chunk must hold at least the zero, the size field and the identifier, or the
        // subtractions below would wrap around.
        if (total < tailBytes + sizeFieldBytes
            || std::memcmp (bytes + total - identifierSize, identifier, identifierSize) != 0)
            return false;

        juce::uint64 privateSize = 0;
        std::memcpy (&privateSize, bytes + total - tailBytes, sizeFieldBytes);
        // The stored value is little-endian; this makes it native on any host.
        privateSize = juce::ByteOrder::swapIfBigEndian (privateSize);

        // Comparing against the bytes left before subtracting keeps pluginStateSize from wrapping;
        // the zero itself is not checked.
        if (privateSize > total - tailBytes - sizeFieldBytes)
            return false;

        const auto pluginStateSize = total - tailBytes - sizeFieldBytes - (size_t) privateSize;
        parts.pluginState = juce::MemoryBlock (bytes, pluginStateSize);
        parts.privateData = juce::MemoryBlock (bytes + pluginStateSize + sizeFieldBytes, (size_t) privateSize);
        return true;
    }

    void appendInt64 (juce::MemoryBlock& block, juce::uint64 value)
    {
        // Written little-endian so splitIntactChunk reads back the same value on any host.
        value = juce::ByteOrder::swapIfBigEndian (value);
        block.append (&value, sizeof (value));
    }

    /** Builds a chunk the way the client does; identifierBytes can cut the identifier short. */
    juce::MemoryBlock makeChunk (const ComponentChunk& parts, juce::uint64 sizeField,
        size_t identifierBytes = identifierSize)
    {
        // sizeField is written as given, whatever the size of privateData, so cases can make it
        // lie.
        juce::MemoryBlock chunk (parts.pluginState);
        appendInt64 (chunk, 0);
        chunk.append (parts.privateData.getData(), parts.privateData.getSize());
        appendInt64 (chunk, sizeField);
        chunk.append (identifier, identifierBytes);
        return chunk;
    }

    std::unique_ptr<juce::AudioPluginInstance> createInstance()
    {
        juce::String error;
        auto plugin = createHostedInstance (sampleRate, blockSize, error);
        // EXPECT rather than ASSERT, since gtest's ASSERT only works in functions returning void;
        // callers ASSERT on the returned pointer.
        EXPECT_NE (plugin, nullptr) << error;

        if (plugin != nullptr)
            plugin->prepareToPlay (sampleRate, blockSize);

        return plugin;
    }

    void loadComponentState (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& componentState)
    {
        const auto hostChunk = hostChunkWithComponentState (componentState);
        // setStateInformation takes an int size; an exception counts as a failure and the test
        // goes on.
        EXPECT_NO_THROW (plugin.setStateInformation (hostChunk.getData(), (int) hostChunk.getSize()));
    }

    /** Processes a few blocks of a sine; true when everything that comes out is finite. */
    bool processesFiniteAudio (juce::AudioPluginInstance& plugin)
    {
        // Processing is in place: the input is written into the same buffer the output is read
        // from.
        juce::AudioBuffer<float> buffer (plugin.getTotalNumOutputChannels(), blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < 4; ++block)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, 0.5f * std::sin (0.03f * (float) (block * blockSize + i)));

            plugin.processBlock (buffer, midi);

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (!std::isfinite (buffer.getSample (channel, i)))
                        return false;
        }

        return true;
    }

    /** A source instance with every parameter away from its default and the host's bypass on. */
    struct SavedState
    {
        // When no instance can be made, isValid stays false and every test stops on its ASSERT.
        SavedState()
        {
            source = createInstance();
            if (source == nullptr)
                return;

            auto* bypass = source->getBypassParameter();
            for (auto* parameter : source->getParameters())
            {
                const auto index = parameter->getParameterIndex();
                // Example: index 0 gets 0.37, index 1 gets 0.74, index 2 gets fmod(1.11, 1) ≈
                // 0.11; bypass gets 1, which isBypassed's 0.5 threshold can tell apart.
                parameter->setValueNotifyingHost (parameter == bypass ? 1.0f
                                                                      : std::fmod (0.37f * (float) (index + 1), 1.0f));
            }

            // The component takes parameter changes with the next processed block.
            processesFiniteAudio (*source);

            juce::MemoryBlock hostChunk;
            source->getStateInformation (hostChunk);
            componentState = componentStateFromHostChunk (hostChunk);
            // isValid is true only when the identifier was found and the size field fits the
            // chunk.
            isValid = splitIntactChunk (componentState, parts);
        }

        std::unique_ptr<juce::AudioPluginInstance> source;
        juce::MemoryBlock componentState;
        ComponentChunk parts;
        bool isValid = false;
    };

    bool isBypassed (juce::AudioPluginInstance& plugin)
    {
        auto* bypass = plugin.getBypassParameter();
        // A plug-in without a bypass parameter counts as not bypassed.
        return bypass != nullptr && bypass->getValue() >= 0.5f;
    }

    void expectSameParameters (juce::AudioPluginInstance& expected, juce::AudioPluginInstance& actual)
    {
        const auto& expectedParameters = expected.getParameters();
        const auto& actualParameters = actual.getParameters();
        // An ASSERT failure here returns from this helper only; the calling test goes on.
        ASSERT_EQ (expectedParameters.size(), actualParameters.size());

        for (int i = 0; i < expectedParameters.size(); ++i)
        {
            // Bypass is left out here and checked through isBypassed, only where the private data
            // is expected to come back.
            if (expectedParameters[i] == expected.getBypassParameter())
                continue;

            const auto* e = expectedParameters[i];
            const auto* a = actualParameters[i];
            // Comparing display text lets values that differ below the formatting's precision
            // pass; the parameter's name goes into any failure message.
            EXPECT_EQ (a->getText (a->getValue(), 100), e->getText (e->getValue(), 100)) << e->getName (100);
        }
    }

    enum class Expect
    {
        fullRestore, // plug-in state and the client's private data both restored
        pluginStateOnly, // tail ignored: the chunk reaches the plug-in whole, which reads its own part
        noPluginState, // the chunk holds nothing of the plug-in's own state
    };

    struct TailCase
    {
        const char* name;
        std::function<juce::MemoryBlock (const ComponentChunk&)> build;
        Expect expect;
    };

    // Length of the chunk makeChunk builds from these parts: for 49 and 20 bytes, 49 + 20 + 16 +
    // 15 = 100.
    juce::uint64 sizeOf (const ComponentChunk& parts)
    {
        return parts.pluginState.getSize() + parts.privateData.getSize() + 2 * sizeFieldBytes + identifierSize;
    }

    // Each build gets the intact parts; every size case makes the size field leave no room for the
    // zero or run past the chunk. For example, SizeReachingTheFirstByte's field claims the whole
    // span from byte 0 up to the size field.
    const TailCase tailCases[] {
        { "Intact",
            [] (const ComponentChunk& p)
            { return makeChunk (p, p.privateData.getSize()); },
            Expect::fullRestore },
        { "SizeLargerThanTheChunk",
            [] (const ComponentChunk& p)
            { return makeChunk (p, sizeOf (p) + 1000); },
            Expect::pluginStateOnly },
        { "SizeTwoToThe63",
            [] (const ComponentChunk& p)
            { return makeChunk (p, juce::uint64 (1) << 63); },
            Expect::pluginStateOnly },
        { "SizeAllBitsSet",
            [] (const ComponentChunk& p)
            { return makeChunk (p, ~juce::uint64 (0)); },
            Expect::pluginStateOnly },
        { "SizeExactlyTheChunk",
            [] (const ComponentChunk& p)
            { return makeChunk (p, sizeOf (p)); },
            Expect::pluginStateOnly },
        { "SizeReachingTheFirstByte",
            [] (const ComponentChunk& p)
            { return makeChunk (p, sizeOf (p) - identifierSize - sizeFieldBytes); },
            Expect::pluginStateOnly },
        { "SizeCoveringTheLeadingZero",
            [] (const ComponentChunk& p)
            { return makeChunk (p, p.privateData.getSize() + sizeFieldBytes); },
            Expect::pluginStateOnly },
        { "MissingIdentifier",
            [] (const ComponentChunk& p)
            { return makeChunk (p, p.privateData.getSize(), 0); },
            Expect::pluginStateOnly },
        { "IdentifierCutShort",
            [] (const ComponentChunk& p)
            { return makeChunk (p, p.privateData.getSize(), identifierSize - 1); },
            Expect::pluginStateOnly },
        { "IdentifierEndingInAMultiByteLead",
            [] (const ComponentChunk& p)
            {
                auto chunk = makeChunk (p, p.privateData.getSize());
                // The final identifier byte is replaced, so a reader that takes the identifier as
                // text meets an unfinished character.
                static_cast<char*> (chunk.getData())[chunk.getSize() - 1] = '\xf4';
                return chunk;
            },
            Expect::pluginStateOnly },
        { "PrivateDataClaimingTwoBillionProperties",
            [] (const ComponentChunk& p)
            {
                // The private data is replaced by the case's own byte sequence; the size field
                // matches its length, so only the content is damaged.
                const unsigned char tree[] { 'J', 'U', 'C', 'E', 'P', 'r', 'i', 'v', 'a', 't', 'e', 'D', 'a', 't', 'a', 0,
                    4, 0xff, 0xff, 0xff, 0x7f };
                return makeChunk ({ p.pluginState, juce::MemoryBlock (tree, sizeof (tree)) }, sizeof (tree));
            },
            Expect::pluginStateOnly },
        { "PrivateDataClaimingTwoBillionChildren",
            [] (const ComponentChunk& p)
            {
                const unsigned char tree[] { 'J', 'U', 'C', 'E', 'P', 'r', 'i', 'v', 'a', 't', 'e', 'D', 'a', 't', 'a', 0,
                    0, 4, 0xff, 0xff, 0xff, 0x7f, 'x', 0, 0, 0 };
                return makeChunk ({ p.pluginState, juce::MemoryBlock (tree, sizeof (tree)) }, sizeof (tree));
            },
            Expect::pluginStateOnly },
        { "TailWithoutPluginStateOrMarker",
            [] (const ComponentChunk&)
            {
                // 23 bytes: the zero and the identifier, with no size field, plug-in state or
                // private data.
                juce::MemoryBlock chunk;
                appendInt64 (chunk, 0);
                chunk.append (identifier, identifierSize);
                return chunk;
            },
            Expect::noPluginState },
    };

    class CorruptTail : public ::testing::TestWithParam<TailCase>
    {
    };
} // namespace

TEST_P (CorruptTail, NeverReadsOutsideTheChunkAndKeepsProcessing)
{
    // Each case builds its own source, so cases do not share an instance.
    const SavedState saved;
    ASSERT_TRUE (saved.isValid);

    auto target = createInstance();
    ASSERT_NE (target, nullptr);

    // A damaged chunk must not stall the host's project load either: the load takes little
    // processor time (the plug-in loads on this thread; the wall clock would count other programs).
    const auto startMs = threadCpuMilliseconds();
    // Only the load falls inside the timed span.
    loadComponentState (*target, GetParam().build (saved.parts));
    EXPECT_LT (threadCpuMilliseconds() - startMs, 2000.0);
    // Whatever was loaded, processing must still give finite samples.
    EXPECT_TRUE (processesFiniteAudio (*target));

    // With no plug-in state in the chunk there are no parameters to compare.
    if (GetParam().expect == Expect::noPluginState)
        return;

    expectSameParameters (*saved.source, *target);

    // Bypass comes back only with the private data, so only an intact tail is expected to restore
    // it.
    if (GetParam().expect == Expect::fullRestore)
        EXPECT_TRUE (isBypassed (*target));
}

// Test names come from the case names, which hold only letters, as gtest requires.
INSTANTIATE_TEST_SUITE_P (Tails, CorruptTail, ::testing::ValuesIn (tailCases),
    [] (const auto& info)
    { return std::string (info.param.name); });

TEST (CorruptState, RandomlyMutatedChunksNeverCrashAndProcessingGoesOn)
{
    const SavedState saved;
    ASSERT_TRUE (saved.isValid);

    // One target takes all 600 loads, so each load starts from whatever the previous one left.
    auto target = createInstance();
    ASSERT_NE (target, nullptr);

    // A fixed seed repeats the same damage on every run; SCOPED_TRACE names the failing iteration.
    std::mt19937 random (20261212u);
    const auto& original = saved.componentState;
    // The last 63 bytes: identifier, size field and up to 40 bytes before it.
    constexpr size_t tailRegion = identifierSize + 2 * sizeFieldBytes + 32;

    for (int iteration = 0; iteration < 600; ++iteration)
    {
        SCOPED_TRACE ("iteration " + std::to_string (iteration));
        juce::MemoryBlock chunk (original);
        auto* bytes = static_cast<juce::uint8*> (chunk.getData());
        const auto size = chunk.getSize();
        auto anyIndex = [&]
        { return std::uniform_int_distribution<size_t> (0, size - 1) (random); };
        auto tailIndex = [&]
        { return size - 1 - std::uniform_int_distribution<size_t> (0, tailRegion - 1) (random); };
        auto anyByte = [&]
        { return (juce::uint8) std::uniform_int_distribution<int> (0, 255) (random); };

        switch (iteration % 6)
        {
            case 0: // a few bytes anywhere
                // n is 1 to 4 and the loop writes n times: random() % 4 == 2 gives n = 3 and
                // writes with n = 2, 1, 0.
                for (int n = 1 + (int) (random() % 4); --n >= 0;)
                    bytes[anyIndex()] = anyByte();
                break;

            case 1: // a few bytes in the tail and the private data before it
                for (int n = 1 + (int) (random() % 4); --n >= 0;)
                    bytes[tailIndex()] = anyByte();
                break;

            case 2: // a random size field
            {
                // mt19937 yields 32 bits, so two draws fill 64; a right shift by 0 to 63 spreads
                // the values over every magnitude.
                juce::uint64 value = ((juce::uint64) random() << 32) | random();
                value >>= random() % 64;
                // size - 23 is where the size field sits in the intact chunk.
                std::memcpy (bytes + size - identifierSize - sizeFieldBytes, &value, sizeFieldBytes);
                break;
            }

            case 3: // one bit of the size field
                // Flips one of the 64 bits of the size field.
                bytes[size - identifierSize - sizeFieldBytes + random() % sizeFieldBytes] ^= (juce::uint8) (1u << (random() % 8));
                break;

            case 4: // cut short, the identifier kept
            {
                const auto cut = 1 + anyIndex();
                // cut is 1..size; for size 100 and cut 10, 75 bytes are kept and the identifier
                // makes 90, so an arbitrary 8 bytes now stand where the size field is read.
                juce::MemoryBlock shorter (bytes, size > cut + identifierSize ? size - cut - identifierSize : 0);
                shorter.append (identifier, identifierSize);
                chunk = shorter;
                break;
            }

            default: // random bytes inserted before the tail
            {
                // Keeps everything up to the size field, inserts 1 to 64 random bytes, then the
                // unchanged size field and identifier, so the size no longer matches the layout.
                juce::MemoryBlock longer (bytes, size - identifierSize - sizeFieldBytes);
                for (int n = 1 + (int) (random() % 64); --n >= 0;)
                {
                    const auto byte = anyByte();
                    longer.append (&byte, 1);
                }
                longer.append (bytes + size - identifierSize - sizeFieldBytes, identifierSize + sizeFieldBytes);
                chunk = longer;
                break;
            }
        }

        loadComponentState (*target, chunk);
        // Stops at the first iteration whose audio is not finite.
        ASSERT_TRUE (processesFiniteAudio (*target));
    }

    // The plug-in still takes an intact chunk after all that.
    loadComponentState (*target, original);
    expectSameParameters (*saved.source, *target);
    EXPECT_TRUE (isBypassed (*target));
}

namespace
{
    // Layout: 32-bit magic, 32-bit UTF-8 byte count, the text, then one zero byte the count leaves
    // out; "ab" gives 4 + 4 + 2 + 1 = 11 bytes.
    juce::MemoryBlock wrapStateText (const juce::String& text)
    {
        juce::MemoryBlock out;
        const juce::uint32 magic = 0x21324356; // "VC2!"
        const auto length = (juce::uint32) text.getNumBytesAsUTF8();
        out.append (&magic, 4);
        out.append (&length, 4);
        out.append (text.toRawUTF8(), length);
        out.append ("", 1);
        return out;
    }

    juce::MemoryBlock withPluginState (const ComponentChunk& parts, const juce::MemoryBlock& pluginState)
    {
        // The private data and its correct size stay, so only the plug-in state differs.
        return makeChunk ({ pluginState, parts.privateData }, parts.privateData.getSize());
    }
} // namespace

// A hand-edited project may hold comments; a hostile one a flood of references, which the
// framework's parser would take seconds over. Only what is unsafe is refused, and quickly.
TEST (CorruptState, CommentsRestoreAndAReferenceFloodIsRefusedAsFastAsPlainText)
{
    const SavedState saved;
    ASSERT_TRUE (saved.isValid);

    // The plug-in state must be binary XML; it is written on one line so a comment can be put in
    // at a text position.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.parts.pluginState.getData(), (int) saved.parts.pluginState.getSize());
    ASSERT_NE (xml, nullptr);
    const auto text = xml->toString (juce::XmlElement::TextFormat().singleLine());
    const auto firstChild = text.indexOf ("<STATE_A>");
    // Greater than zero: the root element's opening tag must come before the first child.
    ASSERT_GT (firstChild, 0);

    auto commented = createInstance();
    ASSERT_NE (commented, nullptr);
    loadComponentState (*commented, withPluginState (saved.parts, wrapStateText (text.substring (0, firstChild) + "<!-- note -->" + text.substring (firstChild))));
    expectSameParameters (*saved.source, *commented);

    // Close to the 4 MiB a chunk may have, in one attribute.
    constexpr int units = 800000;
    // "AAAAA" and "&#65;" are both five bytes, so the two documents are the same length and differ
    // only in holding references.
    const auto document = [] (const char* unit)
    { return wrapStateText ("<TRIMBELStateV1 slotPresetA=\"" + juce::String::repeatedString (unit, units) + "\"/>"); };

    auto target = createInstance();
    ASSERT_NE (target, nullptr);
    // The processor time of the fastest of three loads, which the plug-in does on this thread:
    // wall-clock time would count the time the system gave to other programs on a busy machine.
    const auto timeLoading = [&] (const juce::MemoryBlock& pluginState)
    {
        const auto state = withPluginState (saved.parts, pluginState);
        return fastestThreadCpuMilliseconds ([&]
            { loadComponentState (*target, state); });
    };

    const auto plainMs = timeLoading (document ("AAAAA"));
    const auto floodMs = timeLoading (document ("&#65;"));
    // The 20 ms floor keeps the bound at 60 ms or more: plain 5 ms allows 60, plain 40 ms allows
    // 120.
    EXPECT_LT (floodMs, 3.0 * std::max (plainMs, 20.0)) << "plain " << plainMs << " ms";
    // Refused or not, the flood must leave the target processing finite audio.
    EXPECT_TRUE (processesFiniteAudio (*target));
}
