/*
 * Checks the host state chunk: its wrapped layout, the round trip through getStateInformation and
 * setStateInformation, and restore from missing, undecodable or foreign slots, from a chunk
 * without baselines, and from slots that need filter migration. The chunk wraps a TRIMBELStateV1
 * element. Its attributes carry the active slot, shortcuts, names, flags and baselines, and its
 * STATE_A and STATE_B children hold each slot's blob as base64 text. Bad inputs are built by
 * editing a saved chunk's XML and rewrapping it.
 */
#include "StateTestSupport.h"

#include "engine/state/HostStateChunk.h"
#include "engine/state/SlotBlob.h"

#include <gtest/gtest.h>

using namespace StateTest;

namespace
{
    // The chunk starts with an 8-byte header, a 4-byte tag and a little-endian text size, and ends
    // with a zero byte. This skips the header and drops that last byte.
    juce::String chunkText (const juce::MemoryBlock& chunk)
    {
        return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, (int) chunk.getSize() - 9);
    }

    juce::MemoryBlock wrap (const juce::XmlElement& xml)
    {
        juce::MemoryBlock out;
        juce::AudioProcessor::copyXmlToBinary (xml, out);
        return out;
    }

    std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& chunk)
    {
        return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    }

    // getSlotPresetNames fills both names at once; this picks slot 0's or slot 1's.
    juce::String presetName (TrimbelAudioProcessor& processor, int slot)
    {
        juce::String a, b;
        processor.getSlotPresetNames (a, b);
        return slot == 0 ? a : b;
    }

    /** An instance with distinct values in both slots, B active, names, flags and baselines set. */
    void prepareDistinctState (TrimbelAudioProcessor& p)
    {
        // The order matters. A's baseline is taken before globalMix moves, so A ends dirty. B gets
        // a uniform 0.125 baseline, and its flag is recomputed against B's live values. Bypass is
        // set last, so the round trip can show that it is not restored.
        p.initialiseEmptySlots();
        setValue (p, "inputGain", 4.5f);
        setValue (p, "hpfHz", 90.0f);
        setValue (p, "channelMode", 1.0f);
        p.captureSlotBaseline (0);
        setValue (p, "globalMix", 55.0f); // A is now dirty against its baseline
        p.setSlotPresetName (0, "User/Vocal Bus");

        p.switchToStateB();
        setValue (p, "divuPedalSensitivity", 8.25f);
        setValue (p, "lpfHz", 6000.0f);
        setValue (p, "limiterButton", 1.0f);
        p.setSlotInfo (1, "Factory/Glue", false, true, std::vector<float> (13, 0.125f));
        p.uiShortcutsEnabled.store (false);
        setValue (p, "bypassOn", 1.0f);
        p.updateSlotDirty (1);
    }
} // namespace

// The name's & and < > must come out escaped, and the element must sit on one line without CR or
// LF. The header size must equal the chunk size minus 9: the 8 header bytes and the final zero.
TEST (HostStateChunk, BytesAreTheWrappedStateElementWithAttributesInOrder)
{
    TrimbelAudioProcessor p;
    p.initialiseEmptySlots();
    p.setSlotInfo (0, "User/Drums & <Bass>", false, true, std::vector<float> (13, 0.5f));
    p.setSlotInfo (1, "Factory/Default", false, false, {});
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);

    const auto* bytes = static_cast<const char*> (chunk.getData());
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) chunk.getSize() - 9);
    EXPECT_EQ (bytes[chunk.getSize() - 1], 0);

    const auto text = chunkText (chunk);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TRIMBELStateV1 isStateA=\"1\" "
                                  "uiShortcutsEnabled=\"1\" slotPresetA=\"User/Drums &amp; &lt;Bass&gt;\" "
                                  "slotPresetB=\"Factory/Default\" slotDirtyA=\"0\" slotDirtyB=\"0\" "
                                  "slotHasBaselineA=\"1\" slotHasBaselineB=\"0\" slotBaselineA01=\"0.500000000,"))
        << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = xmlOf (chunk);
    ASSERT_NE (xml, nullptr);
    const juce::StringArray expectedOrder { "isStateA", "uiShortcutsEnabled", "slotPresetA", "slotPresetB",
        "slotDirtyA", "slotDirtyB", "slotHasBaselineA", "slotHasBaselineB",
        "slotBaselineA01", "slotBaselineB01", "pluginVersion" };
    juce::StringArray order;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        order.add (xml->getAttributeName (i));
    EXPECT_EQ (order, expectedOrder);
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.3.1");

    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "STATE_A");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "STATE_B");

    // Each slot text is the framework's base64 form of a slot blob.
    juce::MemoryBlock slotA;
    ASSERT_TRUE (slotA.fromBase64Encoding (xml->getChildElement (0)->getAllSubText()));
    EXPECT_TRUE (p.isValidStateBlob (slotA));
}

// An empty slot is written as the framework's base64 text of an empty block. fromBinary returns it
// as an empty blob, while slot A of a fresh processor is not empty.
TEST (HostStateChunk, EmptySlotIsWrittenAsZeroDotAndReadBackEmpty)
{
    TrimbelAudioProcessor p; // slot B never initialised
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);

    const auto xml = xmlOf (chunk);
    EXPECT_EQ (xml->getChildByName ("STATE_B")->getAllSubText(), "0.");

    const auto read = HostStateChunk::fromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_TRUE (read.has_value());
    EXPECT_TRUE (read->blobs[1].isEmpty());
    EXPECT_FALSE (read->blobs[0].isEmpty());
}

// The restored instance takes B as active, plus both slots' values, names, flags, baselines and
// the shortcut setting. bypassOn reads 0 although the source had it on. Switching both to A checks
// the inactive slot too, and saving again must give identical bytes.
TEST (HostStateChunk, RoundTripRestoresEverythingButTheLiveBypass)
{
    TrimbelAudioProcessor source;
    prepareDistinctState (source);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    TrimbelAudioProcessor restored;
    ChangeCounter changes (restored);
    changes.take();
    restored.setStateInformation (chunk.getData(), (int) chunk.getSize());

    EXPECT_FALSE (restored.isStateA.load());
    EXPECT_EQ (parameterValues (restored), parameterValues (source));
    EXPECT_FLOAT_EQ (valueOf (restored, "bypassOn"), 0.0f);
    EXPECT_FALSE (restored.uiShortcutsEnabled.load());
    EXPECT_EQ (presetName (restored, 0), "User/Vocal Bus");
    EXPECT_EQ (presetName (restored, 1), "Factory/Glue");
    EXPECT_GE (changes.take(), 1);

    for (int slot = 0; slot < 2; ++slot)
    {
        EXPECT_EQ (restored.slotDirty[slot].load(), source.slotDirty[slot].load()) << slot;
        EXPECT_EQ (restored.slotHasBaseline[slot].load(), source.slotHasBaseline[slot].load()) << slot;
        EXPECT_EQ (restored.formatSlotBaseline (slot), source.formatSlotBaseline (slot)) << slot;
    }

    EXPECT_TRUE (restored.slotDirty[0].load());

    restored.switchToStateA();
    source.switchToStateA();
    EXPECT_EQ (parameterValues (restored), parameterValues (source));

    // Saving again gives the same bytes: nothing was lost or reinterpreted.
    juce::MemoryBlock again, sourceAgain;
    restored.getStateInformation (again);
    source.getStateInformation (sourceAgain);
    EXPECT_EQ (again, sourceAgain);
}

// The wanted slot is used when it decodes to a state; otherwise the other slot is applied. "yes"
// for isStateA and a missing attribute both ask for A, and tag names match ignoring case. A blob
// wrapping an element whose tag differs from the parameter tag only by case is refused.
TEST (HostStateChunk, MissingOrUnusableSlotsFallBackToTheOtherOne)
{
    TrimbelAudioProcessor source;
    prepareDistinctState (source);
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    const auto original = xmlOf (chunk);

    struct Case
    {
        const char* name;
        std::function<void (juce::XmlElement&)> edit;
        bool expectStateA;
        float expectedSensitivity; // 8.25 in slot B, 5 in slot A
    };

    const Case cases[] {
        { "B wanted and present", [] (juce::XmlElement&) {}, false, 8.25f },
        { "B wanted but missing", [] (juce::XmlElement& x)
            { x.removeChildElement (x.getChildByName ("STATE_B"), true); },
            true, 5.0f },
        { "A wanted but undecodable", [] (juce::XmlElement& x)
            { x.setAttribute ("isStateA", "yes"); x.getChildByName ("STATE_A")->deleteAllChildElements(); x.getChildByName ("STATE_A")->addTextElement ("-1.AAAA"); },
            false, 8.25f },
        { "no isStateA means A", [] (juce::XmlElement& x)
            { x.removeAttribute ("isStateA"); },
            true, 5.0f },
        { "lower-case root and slot tags", [] (juce::XmlElement& x)
            { x.setTagName ("trimbelstatev1"); x.getChildByName ("STATE_B")->setTagName ("state_b"); },
            false, 8.25f },
        { "B of another tree type", [] (juce::XmlElement& x)
            {
              auto* b = x.getChildByName ("STATE_B");
              b->deleteAllChildElements();
              juce::MemoryBlock other;
              juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("TRIMBELparamsV1"), other);
              b->addTextElement (other.toBase64Encoding()); },
            true, 5.0f },
    };

    for (const auto& c : cases)
    {
        // Each case edits its own copy, so the next case starts from the unedited XML.
        auto edited = std::make_unique<juce::XmlElement> (*original);
        c.edit (*edited);
        const auto bytes = wrap (*edited);

        TrimbelAudioProcessor p;
        p.setStateInformation (bytes.getData(), (int) bytes.getSize());

        EXPECT_EQ (p.isStateA.load(), c.expectStateA) << c.name;
        EXPECT_FLOAT_EQ (valueOf (p, "divuPedalSensitivity"), c.expectedSensitivity) << c.name;

        // Both slots hold a state afterwards: a slot the chunk could not give takes the applied one.
        juce::MemoryBlock a, b;
        EXPECT_TRUE (p.getSlotState (0, a)) << c.name;
        EXPECT_TRUE (p.getSlotState (1, b)) << c.name;
        // In every case the applied slot ends with a baseline.
        EXPECT_TRUE (p.slotHasBaseline[c.expectStateA ? 0 : 1].load()) << c.name;
    }
}

// A chunk with only STATE_A, its base64 padded with spaces and a newline, restores A and takes a
// fresh baseline, so A is clean although slotDirtyA is 1. Missing attributes fall back: shortcuts
// on, and B without a baseline and named Factory/Default.
TEST (HostStateChunk, RestoreWithoutBaselineTakesOneAndIsClean)
{
    juce::XmlElement root ("TRIMBELStateV1");
    TrimbelAudioProcessor source;
    setValue (source, "outputGain", -6.0f);
    juce::MemoryBlock blob;
    source.captureCurrentState (blob);
    root.createNewChildElement ("STATE_A")->addTextElement ("  " + blob.toBase64Encoding() + "\n");
    root.setAttribute ("slotDirtyA", 1); // dirty without a baseline means nothing
    const auto bytes = wrap (root);

    TrimbelAudioProcessor p;
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());

    EXPECT_FLOAT_EQ (valueOf (p, "outputGain"), -6.0f);
    EXPECT_TRUE (p.slotHasBaseline[0].load());
    EXPECT_FALSE (p.slotDirty[0].load());
    EXPECT_FALSE (p.slotHasBaseline[1].load());
    EXPECT_FALSE (p.slotDirty[1].load());
    EXPECT_TRUE (p.uiShortcutsEnabled.load());
    EXPECT_EQ (presetName (p, 1), "Factory/Default");
}

// A slot blob of parameter XML without the marker is migrated: hpfHz 10 becomes the OFF value 0
// and lpfHz 20000 becomes 20001. Moving the processor to 500 and 900 Hz first means the checked
// values can only come from the chunk.
TEST (HostStateChunk, ChunkWithoutMarkerGetsTheFilterOffValuesMigrated)
{
    juce::XmlElement params ("TRIMBELParamsV1");
    auto* hpf = params.createNewChildElement ("PARAM");
    hpf->setAttribute ("id", "hpfHz");
    hpf->setAttribute ("value", 10.0);
    auto* lpf = params.createNewChildElement ("PARAM");
    lpf->setAttribute ("id", "lpfHz");
    lpf->setAttribute ("value", 20000.0);

    juce::XmlElement root ("TRIMBELStateV1");
    root.createNewChildElement ("STATE_A")->addTextElement (wrap (params).toBase64Encoding());
    const auto bytes = wrap (root);

    TrimbelAudioProcessor p;
    setValue (p, "hpfHz", 500.0f);
    setValue (p, "lpfHz", 900.0f);
    p.setStateInformation (bytes.getData(), (int) bytes.getSize());

    EXPECT_FLOAT_EQ (valueOf (p, "hpfHz"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (p, "lpfHz"), 20001.0f);
}
