/*
 * Feeds a processor, restored to a non-default state, with malformed chunks and with randomly
 * mutated copies of its own saved chunk. Each call must return without throwing and stay within a
 * processor-time and allocation budget. RestoredInstance builds the state and saves the valid
 * chunk once, and its restore() wraps setStateInformation with a CPU timer and an
 * AllocationCounter. A refused chunk must leave the snapshot taken before the run unchanged. An
 * accepted mutation must leave both slots readable and every parameter finite, and the valid chunk
 * is then restored so the next round starts from the same state.
 */
#include "AllocationCounter.h"
#include "StateTestSupport.h"

#include "engine/state/HostStateChunk.h"
#include "engine/state/SlotBlob.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

using namespace StateTest;

namespace
{
    // Hosts hand back whatever their project files hold. A refused chunk must leave everything
    // as it was, quickly and without large allocations.
    constexpr size_t allocationLimit = 16 * 1024 * 1024;
    // Budget per call, in thread CPU milliseconds.
    constexpr double timeLimitMs = 2000.0;

    /** The process's peak virtual memory size. Large blocks come from calloc, which the counter of
        operator new does not see and which touches no page until written, so only this shows them.
        0 where the figure is not available. */
    size_t peakVirtualMemory()
    {
#if JUCE_LINUX
        juce::StringArray lines;
        lines.addLines (juce::File ("/proc/self/status").loadFileAsString());

        // VmPeak is given in kibibytes, so a line such as "VmPeak:  123456 kB" parses to 123456
        // and yields 123456 * 1024 bytes.
        for (const auto& line : lines)
            if (line.startsWith ("VmPeak:"))
                return (size_t) line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue() * 1024;
#endif
        // Returning 0 makes the growth check in the corrupt-chunk loop 0 - 0 on other platforms,
        // so it always passes there.
        return 0;
    }

    juce::MemoryBlock chunkWithSlotTexts (const juce::String& a, const juce::String& b)
    {
        // Builds an otherwise plausible state chunk whose two slot bodies are the given texts
        // verbatim, so each case varies only the slot encoding. The cases treat a slot text as a
        // decimal size, a dot, then the payload.
        return wrapText ("<TRIMBELStateV1 isStateA=\"1\" slotPresetA=\"User/Evil\" uiShortcutsEnabled=\"0\" slotHasBaselineA=\"1\" "
                         "slotBaselineA01=\"0.1,0.2\"><STATE_A>"
                         + a + "</STATE_A><STATE_B>" + b + "</STATE_B></TRIMBELStateV1>");
    }

    /** An instance in a state that differs from every default, with a valid saved chunk. */
    struct RestoredInstance
    {
        RestoredInstance()
        {
            // Every value set here differs from its default, so a restore that silently reset
            // anything shows up in the snapshot comparison.
            processor.initialiseEmptySlots();
            setValue (processor, "inputGain", -2.5f);
            // The baseline of slot 0 is taken after inputGain changes and before the switch to B,
            // so it records -2.5.
            processor.captureSlotBaseline (0);
            processor.switchToStateB();
            setValue (processor, "globalMix", 35.0f);
            processor.setSlotPresetName (1, "User/Keep");
            setValue (processor, "bypassOn", 1.0f);
            // The chunk is saved last, so restoring it reproduces exactly this state, which the
            // mutation test relies on.
            processor.getStateInformation (validChunk);
        }

        /** Feeds bytes to the host path; reports the processor time and the largest allocation of
            the call (processor time: on a busy machine the wall clock counts other programs too). */
        void restore (const juce::MemoryBlock& bytes, double& ms, size_t& largest)
        {
            const auto start = threadCpuMilliseconds();
            // The counter is created right before the call and read right after it, so the
            // reported figure covers only setStateInformation.
            AllocationCounter counter;
            processor.setStateInformation (bytes.getData(), (int) bytes.getSize());
            largest = counter.largest();
            ms = threadCpuMilliseconds() - start;
        }

        TrimbelAudioProcessor processor;
        juce::MemoryBlock validChunk;
    };

    struct CorruptCase
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
} // namespace

TEST (HostStateRobustness, CorruptChunksChangeNothing)
{
    RestoredInstance instance;
    auto& p = instance.processor;
    const auto& valid = instance.validChunk;
    const auto validXml = juce::AudioProcessor::getXmlFromBinary (valid.getData(), (int) valid.getSize());
    const auto validText = validXml->toString (juce::XmlElement::TextFormat().singleLine());

    auto oversized = valid;
    // setSize with true zero-fills the new byte, so the content stays the valid chunk and only its
    // size, one byte past maxChunkBytes, differs.
    oversized.setSize (HostStateChunk::maxChunkBytes + 1, true);

    auto truncated = valid;
    truncated.setSize (valid.getSize() / 2);

    auto zeroLength = valid;
    // Same length as the valid chunk, with every byte zero.
    zeroLength.fillWith (0);

    // "1000." plus maxSlotTextChars letters is five characters over the slot text limit.
    const juce::String hugeSlotText = "1000." + juce::String::repeatedString ("A", HostStateChunk::maxSlotTextChars);
    // 300000 levels of nesting, far deeper than a recursive parser could follow on a normal stack.
    const juce::String deep = juce::String::repeatedString ("<a>", 300000) + juce::String::repeatedString ("</a>", 300000);

    const CorruptCase cases[] {
        { "empty", {} },
        { "oversized but well-formed", oversized },
        { "no header", juce::MemoryBlock (validText.toRawUTF8(), validText.getNumBytesAsUTF8()) },
        { "zeros", zeroLength },
        { "truncated xml", truncated },
        { "bad xml", wrapText ("<TRIMBELStateV1 isStateA=\"1\"><STATE_A>") },
        { "wrong root", wrapText ("<TRIMBELParamsV1><PARAM id=\"inputGain\" value=\"9\"/></TRIMBELParamsV1>") },
        { "missing slots", wrapText ("<TRIMBELStateV1 isStateA=\"0\" slotPresetA=\"User/Evil\" uiShortcutsEnabled=\"0\"/>") },
        { "empty slots", chunkWithSlotTexts ("0.", "") },
        { "negative size prefix", chunkWithSlotTexts ("-1.", "-1.AAAA") },
        { "size prefix at int max", chunkWithSlotTexts ("2147483647.", "2147483647.AAAA") },
        { "size prefix past int range", chunkWithSlotTexts ("99999999999999999999.", "4294967296.AB") },
        { "size prefix one over the blob limit", chunkWithSlotTexts ("1048577.", "1048577.AAAA") },
        { "size prefix with sign or blanks", chunkWithSlotTexts ("+12.AAAA", " 12 .AAAA") },
        { "no dot", chunkWithSlotTexts ("AAAA", "12") },
        { "slot text over the limit", chunkWithSlotTexts (hugeSlotText, "0.") },
        { "slots that are not blobs", chunkWithSlotTexts ("12.ABCDEFGHIJKLMNOP", "4.AAAAAA") },
        { "nested too deep", wrapText ("<TRIMBELStateV1>" + deep + "</TRIMBELStateV1>") },
        { "not utf-8", wrapBytes ("<TRIMBELStateV1 slotPresetA=\"User/X\" slotBaselineA01=\"0.5,1.0\xac,0.0\"/>") },
        { "document type", wrapText ("<!DOCTYPE x [<!ENTITY e \"&e;&e;\">]><TRIMBELStateV1 slotPresetA=\"&e;\"/>") },
    };

    // One snapshot serves all cases: each refused case must leave exactly this state, so a case
    // that changed something also fails every later case.
    const auto before = snapshot (p);
    ChangeCounter changes (p);
    // take() is called once before the loop so that the count checked after it reflects only the
    // corrupt chunks.
    changes.take();

    for (const auto& c : cases)
    {
        double ms = 0.0;
        size_t largest = 0;
        // A peak never falls, so the difference is the growth this case caused, and it must stay
        // under 8 * 16 MiB = 128 MiB.
        const auto peakBefore = peakVirtualMemory();
        EXPECT_NO_THROW (instance.restore (c.bytes, ms, largest)) << c.name;

        EXPECT_EQ (snapshot (p), before) << c.name;
        EXPECT_LT (ms, timeLimitMs) << c.name;
        EXPECT_LT (largest, allocationLimit) << c.name;
        EXPECT_LT (peakVirtualMemory() - peakBefore, 8 * allocationLimit) << c.name;
    }

    // A change notified and then undone would pass the snapshot check but not this one.
    EXPECT_EQ (changes.take(), 0);

    // A null pointer with a nonzero size must also leave the state untouched.
    p.setStateInformation (nullptr, 100);
    EXPECT_EQ (snapshot (p), before);
}

TEST (HostStateRobustness, RandomMutationsOfAValidChunkNeverHarm)
{
    RestoredInstance instance;
    auto& p = instance.processor;
    const auto& valid = instance.validChunk;
    const auto before = snapshot (p);

    // A fixed seed makes every round reproducible, so a round number printed on failure can be
    // rerun.
    juce::Random random (20240611);
    int refused = 0, accepted = 0;
    const auto start = threadCpuMilliseconds();

    for (int round = 0; round < 1500; ++round)
    {
        juce::MemoryBlock bytes (valid);
        auto* data = static_cast<char*> (bytes.getData());
        const auto mutations = 1 + random.nextInt (6);

        // Stops once the chunk is empty, because nextInt(size) needs a positive bound.
        for (int m = 0; m < mutations && bytes.getSize() > 0; ++m)
        {
            const auto size = (int) bytes.getSize();
            const auto at = random.nextInt (size);

            switch (random.nextInt (6))
            {
                case 0:
                    data[at] = (char) random.nextInt (256);
                    break;
                case 1:
                    // Writes one of the 17 characters of the string, all of which matter to
                    // numbers, markup or slot size prefixes.
                    data[at] = "0123456789.-<>/\"&"[random.nextInt (17)];
                    break;
                case 2:
                    // Removes 0 to min(64, size - at) bytes; nextInt(n + 1) includes n, and the
                    // bound keeps the range inside the block. For size 100 and at 90, up to 10
                    // bytes go.
                    bytes.removeSection ((size_t) at, (size_t) random.nextInt (juce::jmin (64, size - at) + 1));
                    break;
                case 3:
                    // Inserts the first one to four bytes of the literal at position at.
                    bytes.insert ("\xff<A.", (size_t) (1 + random.nextInt (4)), (size_t) at);
                    break;
                case 4:
                    bytes.setSize ((size_t) at);
                    break;
                default:
                    data[at] ^= (char) (1 << random.nextInt (8));
                    break;
            }

            // Removal, insertion and resizing may move the block, so the pointer is fetched again
            // before the next mutation.
            data = static_cast<char*> (bytes.getData());
        }

        // A chunk is refused when it cannot be read or holds no slot the processor could apply.
        const auto read = HostStateChunk::fromBinary (bytes.getData(), (int) bytes.getSize());
        // Computed from HostStateChunk and SlotBlob before the call under test, so the checks
        // below know whether the state may change.
        const auto applicable = read.has_value()
                                && (SlotBlob::isValid (read->blobs[0], "TRIMBELParamsV1") || SlotBlob::isValid (read->blobs[1], "TRIMBELParamsV1"));

        double ms = 0.0;
        size_t largest = 0;
        ASSERT_NO_THROW (instance.restore (bytes, ms, largest)) << round;
        EXPECT_LT (ms, timeLimitMs) << round;
        EXPECT_LT (largest, allocationLimit) << round;

        if (!applicable)
        {
            ++refused;
            // ASSERT ends the test at the first refused round that changed state, so later rounds
            // do not pile up failures.
            ASSERT_EQ (snapshot (p), before) << "round " << round;
            continue;
        }

        ++accepted;

        // Whatever was accepted leaves both slots usable and every parameter finite.
        juce::MemoryBlock a, b;
        EXPECT_TRUE (p.getSlotState (0, a)) << round;
        EXPECT_TRUE (p.getSlotState (1, b)) << round;
        for (auto* parameter : p.getParameters())
            EXPECT_TRUE (std::isfinite (parameter->getValue())) << round;

        // Restoring the valid chunk must reach the initial snapshot again. This makes each round
        // start from the same state and catches anything an accepted chunk left behind.
        p.setStateInformation (valid.getData(), (int) valid.getSize());
        ASSERT_EQ (snapshot (p), before) << "valid chunk after round " << round;
    }

    // Both counts above 100 of 1500 rounds show that the mutations reach both the refusing and the
    // accepting path.
    EXPECT_GT (refused, 100);
    EXPECT_GT (accepted, 100);
    EXPECT_LT (threadCpuMilliseconds() - start, 60000.0);
}
