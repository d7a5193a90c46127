/*
 * Checks when a slot state blob counts as valid and what a captured one holds. Each case is a live
 * capture or text wrapped in the binary-XML envelope, then padded, cut or given a forged length
 * field. Every case runs through both processor.isValidStateBlob and SlotBlob::toTree, and the two
 * must agree. Further tests pin the captured tree's contents, the byte layout of a capture, and
 * BinaryXml reading back what it writes.
 */
#include "StateTestSupport.h"

#include "engine/TrimbelAudioProcessor.h"
#include "engine/state/BinaryXml.h"
#include "engine/state/SlotBlob.h"
#include "engine/state/XmlInputGuard.h"

#include <gtest/gtest.h>

using namespace StateTest;

namespace
{
    juce::MemoryBlock withSize (juce::MemoryBlock blob, size_t size)
    {
        // The second argument zero-fills any new bytes, so padding appends zeros after the
        // terminating zero and leaves the text intact, while a size of 8 keeps only the magic and
        // the length field.
        blob.setSize (size, true);
        return blob;
    }

    juce::MemoryBlock withLengthField (juce::MemoryBlock blob, juce::uint32 length)
    {
        // Writes the four bytes of length at offset 4, over the length field that follows the
        // magic, and leaves the text itself untouched.
        blob.copyFrom (&length, 4, 4);
        return blob;
    }

    juce::String nested (int depth)
    {
        // For a depth of 2 this gives <a><a></a></a>.
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    }

    struct BlobCase
    {
        const char* name;
        juce::MemoryBlock blob;
        bool valid;
    };
} // namespace

TEST (SlotBlob, ValidityFollowsSizeWrapperParseAndExactType)
{
    TrimbelAudioProcessor processor;
    juce::MemoryBlock captured;
    processor.captureCurrentState (captured);

    const juce::String params = R"(<TRIMBELParamsV1><PARAM id="inputGain" value="1.0"/></TRIMBELParamsV1>)";

    // The size limit sits between 0x100000 bytes, accepted, and 0x100001, refused. A length of 20
    // ends the text inside the XML, so it no longer parses, and 0xffffffff reads as negative.
    const BlobCase cases[] {
        { "captured live state", captured, true },
        { "hand-written tree", wrapText (params), true },
        { "padded to the limit", withSize (captured, 0x100000), true },
        { "empty", {}, false },
        { "one byte over the limit", withSize (captured, 0x100001), false },
        { "xml without the wrapper", juce::MemoryBlock (params.toRawUTF8(), params.getNumBytesAsUTF8()), false },
        { "root differs in case", wrapText (R"(<TRIMBELparamsV1><PARAM id="inputGain" value="1.0"/></TRIMBELparamsV1>)"), false },
        { "host state root", wrapText ("<TRIMBELStateV1/>"), false },
        { "bad xml", wrapText ("<TRIMBELParamsV1><PARAM id=\"x\" "), false },
        { "zero length field", withLengthField (captured, 0), false },
        { "negative length field", withLengthField (captured, 0xffffffff), false },
        { "length field past the end cuts the text", withLengthField (captured, (juce::uint32) captured.getSize()), true },
        { "length field inside the text", withLengthField (captured, 20), false },
        { "eight bytes only", withSize (captured, 8), false },
        { "document type with entities", wrapText ("<!DOCTYPE TRIMBELParamsV1 [<!ENTITY a \"&a;&a;\">]><TRIMBELParamsV1 x=\"&a;\"/>"), false },
        { "nested too deep", wrapText ("<TRIMBELParamsV1>" + nested (100000) + "</TRIMBELParamsV1>"), false },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (processor.isValidStateBlob (c.blob), c.valid) << c.name;
        EXPECT_EQ (SlotBlob::toTree (c.blob, "TRIMBELParamsV1").isValid(), c.valid) << c.name;
    }
}

TEST (SlotBlob, CapturedStateHasTheMarkerAndNoInstanceWideParts)
{
    TrimbelAudioProcessor processor;
    processor.apvts.state.setProperty ("presetName", "User/Live", nullptr);
    processor.apvts.state.setProperty ("isStateA", false, nullptr);

    juce::MemoryBlock blob;
    processor.captureCurrentState (blob);
    const auto tree = SlotBlob::toTree (blob, "TRIMBELParamsV1");

    ASSERT_TRUE (tree.isValid());
    // The capture carries the sentinel marker, so the filter-off migration leaves it alone when it
    // is applied later.
    EXPECT_EQ ((int) tree.getProperty ("filterOffSentinelsVersion"), 1);
    EXPECT_FALSE (tree.hasProperty ("presetName"));
    EXPECT_FALSE (tree.hasProperty ("isStateA"));
    EXPECT_FALSE (tree.getChildWithProperty ("id", "bypassOn").isValid());
    EXPECT_EQ (tree.getNumChildren(), 13);
}

TEST (SlotBlob, BytesAreTheFrameworksBinaryXml)
{
    TrimbelAudioProcessor processor;
    juce::MemoryBlock blob;
    processor.captureCurrentState (blob);

    const auto* bytes = static_cast<const char*> (blob.getData());
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    // The length field counts only the UTF-8 text: the blob size less 4 magic bytes, 4 length
    // bytes and 1 terminating zero, so a 109-byte blob must read 100.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (bytes + 8, (int) blob.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TRIMBELParamsV1 "));
    EXPECT_FALSE (text.containsChar ('\n'));
}

TEST (BinaryXml, ReadsWhatTheFrameworkWritesAndAcceptsModestNesting)
{
    // The root and the deepest nesting any of our documents may reach below it.
    auto xml = juce::parseXML ("<root a=\"1\">" + nested (XmlInputGuard::documentLimits.maxDepth - 1) + "</root>");
    ASSERT_NE (xml, nullptr);
    // The document is built at the deepest allowed nesting, so the read side must accept the
    // deepest document the writer is given.
    const auto bytes = BinaryXml::write (*xml);

    const auto back = BinaryXml::read (bytes.getData(), bytes.getSize());
    ASSERT_NE (back, nullptr);
    EXPECT_TRUE (back->isEquivalentTo (xml.get(), false));
}
