// Whatever enters a slot, through a preset file, a paste or a host chunk, is either held whole
// (it can be switched to, saved as a chunk or a preset and read back) or refused with nothing
// changed.

#include "StateTestSupport.h"

#include "engine/state/FactoryPresets.h"
#include "engine/state/HostStateChunk.h"
#include "engine/state/PresetFileReader.h"
#include "engine/state/XmlInputGuard.h"
#include "support/FreshAppDataFolder.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

using namespace StateTest;

namespace
{
    // Hand-made files are written under this key, and a held file must leave slot A named by it.
    constexpr const char* handMadeKey = "User/Hand Made";

    /** A factory preset's file, as a user would copy it to edit by hand. */
    juce::String glueFactoryText() { return FactoryPresets::factoryPresetXml ("Glue Factory.zel"); }

    // The factory file's root start tag has no attributes, so the plain text replacement finds it;
    // with attributes there, nothing would be inserted.
    juce::String withRootAttributes (const juce::String& attributes)
    {
        return glueFactoryText().replace ("<TRIMBELParamsV1>", "<TRIMBELParamsV1 " + attributes + ">");
    }

    juce::String withElements (const juce::String& elements)
    {
        // The extra elements go just before the closing root tag, after all of the preset's own
        // PARAM elements.
        return glueFactoryText().replace ("</TRIMBELParamsV1>", elements + "</TRIMBELParamsV1>");
    }

    /** A short name of letters for each number. */
    std::string letterName (int number)
    {
        // Writes the number in base 26, least significant letter first, so distinct numbers give
        // distinct names: 0 gives "a", 25 gives "z", 26 gives "ab", because 26 % 26 = 0 and 26 /
        // 26 = 1.
        std::string name;

        do
        {
            name += (char) ('a' + number % 26);
            number /= 26;
        } while (number > 0);

        return name;
    }

    /** `count` attributes of distinct names and empty values. */
    juce::String distinctAttributes (int count)
    {
        // Built as a standard string: the framework's strings grow one append at a time.
        std::string text;

        // Each attribute is written as a space, its letter name and ="", so every name in the tag
        // appears once.
        for (int i = 0; i < count; ++i)
            text.append (" ").append (letterName (i)).append ("=\"\"");

        return text;
    }

    /** `count` empty elements of distinct names. */
    juce::String distinctElements (int count)
    {
        std::string text;

        // Each element is an empty, self-closing tag with its own name, so no two share a tag
        // name.
        for (int i = 0; i < count; ++i)
            text.append ("<").append (letterName (i)).append ("/>");

        return text;
    }

    // The UTF-8 bytes are decoded first, so a multi-byte sequence is repeated as one character.
    juce::String repeated (const char* utf8, int count) { return juce::String::repeatedString (juce::String::fromUTF8 (utf8), count); }

    // held tells whether the text must be taken whole (true) or refused with both slots left
    // unchanged (false).
    struct HandMadeCase
    {
        const char* label;
        std::function<juce::String()> text;
        bool held;
    };

    // Lets the test framework print a case by its label in test names and failure output.
    void PrintTo (const HandMadeCase& c, std::ostream* os) { *os << c.label; }

    // Pairs around a limit fix where it lies: 400 unknown elements are held but 600 are refused.
    // In the duplicate case the inserted outputGain PARAM comes before the real one, and a held
    // file must still give exactly the Glue Factory values, so the unknown ID, the nested PARAM
    // and the earlier duplicate all leave the values unchanged. Each &amp; is five bytes, so
    // maxReferencingValueBytes / 5 + 1 copies pass the guard's limit by at most five bytes.
    const HandMadeCase handMadeCases[] {
        { "an ordinary preset", glueFactoryText, true },
        { "400 unknown empty elements", []
            { return withElements (juce::String::repeatedString ("<X/>", 400)); },
            true },
        { "600 unknown empty elements", []
            { return withElements (juce::String::repeatedString ("<X/>", 600)); },
            false },
        { "a root attribute of 100,000 letters and an e-acute", []
            { return withRootAttributes ("note=\"" + repeated ("a", 100000) + repeated ("\xc3\xa9", 1) + "\""); },
            true },
        { "a root attribute of 4,097 e-acutes", []
            { return withRootAttributes ("note=\"" + repeated ("\xc3\xa9", 4097) + "\""); },
            true },
        { "a root attribute of 6,145 greater-than signs", []
            { return withRootAttributes ("note=\"" + repeated (">", 6145) + "\""); },
            true },
        { "unknown parameters, a nested PARAM and an earlier duplicate", []
            { return withElements ("<PARAM id=\"oldKnob\" value=\"3\"/><Group><PARAM id=\"inputGain\" value=\"9\"/></Group>")
                  .replace ("<TRIMBELParamsV1>", "<TRIMBELParamsV1><PARAM id=\"outputGain\" value=\"-3\"/>"); },
            true },
        { "a file cut in half", []
            { return glueFactoryText().substring (0, glueFactoryText().length() / 2); },
            false },
        { "elements nested 40 deep", []
            { return withElements (juce::String::repeatedString ("<N>", 40) + juce::String::repeatedString ("</N>", 40)); },
            false },
        { "a file over 1 MiB", []
            { return withElements ("<!--" + repeated ("x", (int) PresetFileReader::maxPresetFileBytes) + "-->"); },
            false },
        { "a value with references past the guard's limit", []
            { return withRootAttributes ("note=\"" + repeated ("&amp;", XmlInputGuard::maxReferencingValueBytes / 5 + 1) + "\""); },
            false },
        { "100,000 empty root attributes", []
            { return withRootAttributes (distinctAttributes (100000)); },
            false },
        { "elements of 400 distinct names", []
            { return withElements (distinctElements (400)); },
            false },
        { "a root of another type", []
            { return glueFactoryText().replace ("TRIMBELParamsV1", "TRIMBELStateV1"); },
            false },
    };

    /** A processor in a library of its own whose slot B holds one factory preset and slot A
        another, A playing. */
    class SlotAdmission : public ::testing::TestWithParam<HandMadeCase>
    {
    protected:
        void SetUp() override
        {
            // Each test's processors use the application-data folder this object provides; nothing
            // runs if it is not ready.
            ASSERT_TRUE (appData.isReady());

            // The first processor installs the factory presets, as in a new process.
            PresetManager::resetFactoryInstallForTesting();

            // Every hand-made text starts from Glue Factory's file, so this processor records the
            // values a held file must produce.
            glue = std::make_unique<TrimbelAudioProcessor>();
            glue->presetManager->loadPresetFile (glue->presetManager->resolvePresetFile ("Factory/Glue Factory"));
            glueValues = parameterValues (*glue);

            source = std::make_unique<TrimbelAudioProcessor>();
            // Slots are initialised before any switch, so both already hold a state when B is
            // loaded and A reloaded.
            source->initialiseEmptySlots();
            source->switchToStateB();
            // Slot B gets Punchy Pancakes and keeps it; every held or refused case must leave B
            // with these values.
            load (*source, "Factory/Punchy Pancakes");
            punchyValues = parameterValues (*source);
            source->switchToStateA();
            // A plays Drumzilla Hug, so a held Glue-based file visibly changes A, and a refused
            // one must leave Drumzilla there.
            load (*source, "Factory/Drumzilla Hug");
            drumzillaValues = parameterValues (*source);
        }

        static bool load (TrimbelAudioProcessor& processor, const juce::String& key)
        {
            return processor.presetManager->loadPresetFile (processor.presetManager->resolvePresetFile (key));
        }

        juce::File writeHandMade (const juce::String& text) const
        {
            // EXPECT rather than ASSERT, since an ASSERT cannot sit in a function that returns a
            // value.
            const auto file = source->presetManager->resolvePresetFile (handMadeKey);
            EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
            return file;
        }

        static std::pair<juce::String, juce::String> names (TrimbelAudioProcessor& processor)
        {
            std::pair<juce::String, juce::String> both;
            // The pair is (slot A name, slot B name), the order getSlotPresetNames fills them in.
            processor.getSlotPresetNames (both.first, both.second);
            return both;
        }

        /** A new instance restored from the processor's chunk. */
        static std::unique_ptr<TrimbelAudioProcessor> restoredFrom (TrimbelAudioProcessor& processor)
        {
            // The chunk written by getStateInformation is read into a new instance, as a host
            // would do on reload.
            juce::MemoryBlock chunk;
            processor.getStateInformation (chunk);
            auto restored = std::make_unique<TrimbelAudioProcessor>();
            restored->setStateInformation (chunk.getData(), (int) chunk.getSize());
            return restored;
        }

        /** Slot A holds the Glue Factory values under nameA and slot B Punchy Pancakes, and that
            survives a switch to B and back, the host chunk into new instances and a preset saved
            from A. */
        void expectHeldInA (const juce::String& nameA)
        {
            const auto expectedNames = std::make_pair (nameA, juce::String ("Factory/Punchy Pancakes"));
            // A must still be the playing slot, or the values read below would belong to B.
            EXPECT_TRUE (source->isStateA.load());
            EXPECT_EQ (names (*source), expectedNames);
            EXPECT_EQ (parameterValues (*source), glueValues);

            source->switchToStateB();
            EXPECT_FALSE (source->isStateA.load()) << "the switch to B happened";
            EXPECT_EQ (parameterValues (*source), punchyValues);
            source->switchToStateA();
            EXPECT_TRUE (source->isStateA.load()) << "the switch back to A happened";
            EXPECT_EQ (parameterValues (*source), glueValues);
            EXPECT_EQ (names (*source), expectedNames);

            auto restored = restoredFrom (*source);
            // snapshot covers both slots, so this compares the whole state after one pass through
            // the host chunk.
            EXPECT_EQ (snapshot (*restored), snapshot (*source)) << "both slots through the host chunk";
            auto again = restoredFrom (*restored);
            // A second generation checks that the chunk written by the restored instance carries
            // the same state, not only the first chunk.
            EXPECT_EQ (snapshot (*again), snapshot (*source)) << "the chunk written from the restored state";
            restored->switchToStateB();
            EXPECT_EQ (names (*restored), expectedNames);
            EXPECT_EQ (parameterValues (*restored), punchyValues);

            // The preset is saved from source's slot A and loaded into the restored instance, so
            // the file must carry A's values.
            ASSERT_TRUE (source->presetManager->saveUserPreset ("Saved Again").wasOk());
            EXPECT_TRUE (load (*restored, "User/Saved Again"));
            EXPECT_EQ (parameterValues (*restored), glueValues) << "the preset saved from the slot";

            // The state menu's "Copy state" and "Copy A to B" take it too.
            juce::MemoryBlock copied;
            // Reading the slot's state must work for any slot that was taken whole.
            EXPECT_TRUE (source->getSlotState (0, copied));
            EXPECT_TRUE (source->copySlot (0, 1));
            source->switchToStateB();
            EXPECT_EQ (parameterValues (*source), glueValues);
            // Copying A to B takes A's name with it, so both slots now carry nameA.
            EXPECT_EQ (names (*source), std::make_pair (nameA, nameA));
        }

        FreshAppDataFolder appData;
        std::unique_ptr<TrimbelAudioProcessor> glue, source;
        std::vector<float> glueValues, punchyValues, drumzillaValues;
    };
} // namespace

TEST_P (SlotAdmission, APresetFileIsHeldWholeOrRefusedWithNothingChanged)
{
    const auto file = writeHandMade (GetParam().text());
    const auto before = snapshot (*source);

    // loadPresetFile returns whether it took the file; a refused file must not change either slot.
    const auto loaded = source->presetManager->loadPresetFile (file);
    EXPECT_EQ (loaded, GetParam().held);

    if (GetParam().held)
        expectHeldInA (handMadeKey);
    else
        EXPECT_EQ (snapshot (*source), before) << "a refused preset changes nothing in either slot";
}

TEST_P (SlotAdmission, APastedStateIsHeldWholeOrRefusedWithNothingChanged)
{
    // The hand-made text is wrapped as a slot blob, the same form chunks carry.
    const auto blob = wrapText (GetParam().text());
    const auto before = snapshot (*source);

    // As the editor pastes: the state first, the name and flags only once the state is taken.
    const auto pasted = source->setSlotState (0, blob);
    EXPECT_EQ (pasted, GetParam().held);

    if (!pasted)
    {
        EXPECT_EQ (snapshot (*source), before) << "a refused paste changes nothing in either slot";
        return;
    }

    // The name is given only after the state was taken, and the baseline is captured from it,
    // before the held checks run.
    source->setSlotInfo (0, handMadeKey, false, false, {});
    source->captureSlotBaseline (0);
    expectHeldInA (handMadeKey);
}

TEST_P (SlotAdmission, AChunkSlotIsHeldWholeOrTheOtherSlotComesBackWithItsName)
{
    juce::MemoryBlock original;
    source->getStateInformation (original);
    // The processor's own chunk is parsed, slot A's name and blob are swapped for the case, and a
    // fresh instance is built from the result.
    auto chunk = HostStateChunk::fromBinary (original.getData(), (int) original.getSize());
    ASSERT_TRUE (chunk.has_value());

    chunk->presetNames[0] = handMadeKey;
    chunk->blobs[0] = wrapText (GetParam().text());
    const auto edited = chunk->toBinary();

    // A new processor takes the edited chunk, so nothing from source's live state can hide a
    // refused slot.
    source = std::make_unique<TrimbelAudioProcessor>();
    source->setStateInformation (edited.getData(), (int) edited.getSize());

    if (GetParam().held)
    {
        expectHeldInA (handMadeKey);
        return;
    }

    // Slot A cannot be read: B plays, and A is a copy of B, name included.
    EXPECT_FALSE (source->isStateA.load());
    // A refused slot A is rebuilt as a copy of B, so both slots report B's name.
    EXPECT_EQ (names (*source), std::make_pair (juce::String ("Factory/Punchy Pancakes"), juce::String ("Factory/Punchy Pancakes")));
    EXPECT_EQ (parameterValues (*source), punchyValues);
    source->switchToStateA();
    EXPECT_TRUE (source->isStateA.load());
    EXPECT_EQ (parameterValues (*source), punchyValues);

    auto restored = restoredFrom (*source);
    // The fallback state must also survive its own chunk unchanged.
    EXPECT_EQ (snapshot (*restored), snapshot (*source));
}

INSTANTIATE_TEST_SUITE_P (HandMade, SlotAdmission, ::testing::ValuesIn (handMadeCases));

//==================================================================================================
namespace
{
    // kept tells whether the key survives admission; if not, it is replaced by
    // StateIds::defaultPresetKey.
    struct KeyCase
    {
        const char* label;
        std::function<juce::String()> key;
        bool kept;
    };

    void PrintTo (const KeyCase& c, std::ostream* os) { *os << c.label; }

    // "User/" is five characters, so the kept keys reach exactly longestKeyUnits; the U+1F600
    // count is halved because each of these characters takes two units. The refused keys of raw
    // '>' and e-acutes go past what a listing could hold.
    const KeyCase keyCases[] {
        { "6,150 raw greater-than signs", []
            { return "User/" + repeated (">", 6150); },
            false },
        { "6,139 raw greater-than signs", []
            { return "User/" + repeated (">", 6139); },
            false },
        { "4,096 e-acutes", []
            { return "User/" + repeated ("\xc3\xa9", 4096); },
            false },
        { "1 MB of letters", []
            { return "User/" + repeated ("a", 1000000); },
            false },
        { "double quotes as long as the longest listed key", []
            { return "User/" + repeated ("\"", StateIds::longestKeyUnits - 5); },
            true },
        { "U+1F600 as long as the longest listed key", []
            { return "User/" + repeated ("\xf0\x9f\x98\x80", (StateIds::longestKeyUnits - 5) / 2); },
            true },
    };

    // Has no members; it exists only so the key cases can be run as parameters.
    class ChunkKeyAdmission : public ::testing::TestWithParam<KeyCase>
    {
    };
} // namespace

TEST_P (ChunkKeyAdmission, AKeyNoListingCouldHoldIsDroppedAndTheChunkWrittenFromItLoadsAgain)
{
    FreshAppDataFolder appData;
    ASSERT_TRUE (appData.isReady());

    // Slot A gets inputGain -3 and slot B 5 under the name User/B, so each slot's values and name
    // can be checked on their own.
    TrimbelAudioProcessor source;
    source.initialiseEmptySlots();
    setValue (source, "inputGain", -3.0f);
    source.switchToStateB();
    setValue (source, "inputGain", 5.0f);
    source.setSlotPresetName (1, "User/B");
    source.switchToStateA();

    juce::MemoryBlock original;
    source.getStateInformation (original);
    auto chunk = HostStateChunk::fromBinary (original.getData(), (int) original.getSize());
    ASSERT_TRUE (chunk.has_value());
    const auto key = GetParam().key();
    // The expected key is worked out up front, so both chunk forms below are checked against the
    // same result.
    const auto expectedKey = GetParam().kept ? key : juce::String (StateIds::defaultPresetKey);

    // Edited by hand, only what XML requires is escaped: raw '>' and non-ASCII characters are
    // read as they stand and escaped by our own writer.
    chunk->presetNames[0] = "KEY";
    const auto withPlaceholder = chunk->toBinary();
    // Only &, < and " are escaped, the minimum a double-quoted XML attribute needs; '>' and
    // non-ASCII characters stay raw, as a hand edit would leave them.
    const auto rawKey = key.replace ("&", "&amp;").replace ("<", "&lt;").replace ("\"", "&quot;");
    // The text is taken out of the binary chunk, the placeholder is swapped for the raw key, and
    // the result is wrapped again.
    const auto handEdited = wrapText (juce::String::fromUTF8 (static_cast<const char*> (withPlaceholder.getData()) + 8, (int) withPlaceholder.getSize() - 9)
                                          .replace ("slotPresetA=\"KEY\"", "slotPresetA=\"" + rawKey + "\""));

    // Earlier versions took such keys in and wrote them escaped, past the reader's limits.
    chunk->presetNames[0] = key;
    // Here the chunk's own writer escapes the key, giving the form earlier versions saved.
    const auto savedEarlier = chunk->toBinary();

    // The hand-edited and the writer-escaped chunk must reach the same outcome.
    for (const auto& [label, bytes] : { std::pair { "edited by hand", handEdited }, std::pair { "saved by an earlier version", savedEarlier } })
    {
        TrimbelAudioProcessor restored;
        restored.setStateInformation (bytes.getData(), (int) bytes.getSize());

        juce::String a, b;
        restored.getSlotPresetNames (a, b);
        // EXPECT_TRUE with == avoids printing a key up to a megabyte long; only its first 24
        // characters go into the message.
        EXPECT_TRUE (a == expectedKey) << label << ": " << a.substring (0, 24);
        EXPECT_EQ (b, "User/B") << label;
        // Dropping the key must not cost the slot its values.
        EXPECT_EQ (valueOf (restored, "inputGain"), -3.0f) << label << ": the slot keeps its values";

        juce::MemoryBlock written;
        restored.getStateInformation (written);
        TrimbelAudioProcessor again;
        again.setStateInformation (written.getData(), (int) written.getSize());
        // The chunk written after a key was dropped must load again with both slots intact.
        EXPECT_EQ (snapshot (again), snapshot (restored)) << label << ": both slots come back from the plug-in's own chunk";
        again.switchToStateB();
        EXPECT_EQ (valueOf (again, "inputGain"), 5.0f) << label;

        // A pasted slot's name goes through the same door.
        restored.setSlotInfo (1, key, false, false, {});
        restored.getSlotPresetNames (a, b);
        EXPECT_TRUE (b == expectedKey) << label << ": " << b.substring (0, 24);
    }
}

INSTANTIATE_TEST_SUITE_P (Keys, ChunkKeyAdmission, ::testing::ValuesIn (keyCases));

//==================================================================================================
namespace
{
    // The framework's handling of many attributes or names grows with the square of their
    // number; refused before parsing, such input costs about as much as reading its bytes.
    constexpr double allowedCpuMs = 1000.0;

    juce::String rootWithAttributes (const char* tag, int count)
    {
        // Builds a self-closing root with the given tag and count attributes, so only the
        // attribute count makes it costly.
        return juce::String ("<") + tag + distinctAttributes (count) + "/>";
    }
} // namespace

TEST (SlotAdmissionCost, ManyAttributesAreRefusedOrLoadedThenSavedAndSwitchedInLinearTime)
{
    FreshAppDataFolder appData;
    ASSERT_TRUE (appData.isReady());

    TrimbelAudioProcessor processor;
    processor.initialiseEmptySlots();

    // The file is kept under maxPresetFileBytes, so the file-size check cannot be what stops it.
    const auto presetFile = processor.presetManager->resolvePresetFile (handMadeKey);
    ASSERT_TRUE (presetFile.replaceWithText (withRootAttributes (distinctAttributes (100000))));
    ASSERT_LT (presetFile.getSize(), PresetFileReader::maxPresetFileBytes);

    // The root uses the host-state tag and the chunk stays under maxChunkBytes, so only its
    // attribute count is tested.
    const auto bigChunk = wrapText (rootWithAttributes (StateIds::hostStateTag, 400000));
    ASSERT_LT (bigChunk.getSize(), HostStateChunk::maxChunkBytes);

    HostStateChunk slotDataChunk;
    // Both slots carry the same 90,000-attribute blob, each kept below 0x100000 bytes, so size
    // alone does not decide the outcome.
    slotDataChunk.blobs[0] = wrapText (rootWithAttributes ("TRIMBELParamsV1", 90000));
    slotDataChunk.blobs[1] = slotDataChunk.blobs[0];
    ASSERT_LT (slotDataChunk.blobs[0].getSize(), (size_t) 0x100000);
    const auto slotData = slotDataChunk.toBinary();

    struct CostCase
    {
        const char* label;
        std::function<void()> takeIn;
    };

    const CostCase cases[] {
        { "a 1 MB preset of 100,000 attributes", [&]
            { processor.presetManager->loadPresetFile (presetFile); } },
        { "a 4 MB chunk of 400,000 attributes", [&]
            { processor.setStateInformation (bigChunk.getData(), (int) bigChunk.getSize()); } },
        { "slot data of 90,000 attributes", [&]
            { processor.setStateInformation (slotData.getData(), (int) slotData.getSize()); } },
        { "slot data of 90,000 attributes pasted", [&]
            { processor.setSlotState (1, slotDataChunk.blobs[0]); } },
    };

    for (const auto& c : cases)
    {
        // The clock counts only this thread's CPU time, so other processes running in parallel do
        // not count against the limit.
        const auto start = threadCpuMilliseconds();
        c.takeIn();

        // The time covers two saves and a switch out and back too, so whatever was taken in must
        // also be cheap to write and switch.
        for (int i = 0; i < 2; ++i)
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
        }

        processor.switchToStateB();
        processor.switchToStateA();

        // The limit holds for each case from its take-in to the switch back, so a cost that grows
        // with the square of the attribute count fails here.
        EXPECT_LT (threadCpuMilliseconds() - start, allowedCpuMs) << c.label;
    }
}
