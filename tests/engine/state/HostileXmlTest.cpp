/*
 * Checks that hostile XML costs the state and preset readers no more than plain text, and that
 * XmlInputGuard refuses only documents that could be expensive to parse. Two timing tests use
 * floodDocument and filled to build documents of the same size, one from reference units and one
 * from the letter A. They load both through the processor or a preset manager and compare the
 * times using allowedRatio and floorMs. A table of small documents pins which constructs the guard
 * accepts under tight limits, and which the document limits refuse one step past their bound. A
 * last test edits a real chunk with a comment, a CDATA section or a document type and checks which
 * of them still restore.
 */
#include "PresetTestSupport.h"
#include "StateTestSupport.h"

#include "engine/state/HostStateChunk.h"
#include "engine/state/PresetFileReader.h"
#include "engine/state/XmlInputGuard.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace StateTest;

namespace
{
    /** Repeats a unit until the text is `bytes` long (units are ASCII). */
    juce::String filled (const char* unit, size_t bytes)
    {
        const auto unitBytes = std::strlen (unit);
        // Integer division drops any remainder, so the text can fall short of bytes: for a 5-byte
        // unit and 102 bytes, 20 units give 100 bytes.
        return juce::String::repeatedString (unit, (int) (bytes / unitBytes));
    }

    // The parser's time grows with the square of the references in one value; refusing them up
    // front keeps every accepted size about as fast as plain text. A floor keeps tiny plain times
    // from making the comparison noise.
    constexpr double allowedRatio = 3.0;
    // Example: a plain time of 5 ms is raised to the 20 ms floor, so the flood must stay under 60
    // ms; a plain time of 40 ms allows 120 ms.
    constexpr double floorMs = 20.0;

    struct FloodCase
    {
        const char* label;
        const char* unit;
        bool spread; // over many short values rather than inside one
    };

    const FloodCase floodCases[] {
        { "character references in one value", "&#65;", false },
        { "entity references in one value", "&amp;", false },
        { "hexadecimal references in one value", "&#x41;", false },
        { "references spread over many short values", "&lt;", true },
    };

    /** A document about `bytes` long: one value made of the unit, or many short values of it
        (all with the same name, so that no lookup by name grows with their number). */
    juce::String floodDocument (const char* root, const char* unit, bool spread, size_t bytes)
    {
        const auto head = juce::String ("<") + root;

        // Without spread, a single attribute value holds the whole flood.
        if (!spread)
            return head + " slotPresetA=\"" + filled (unit, bytes) + "\"/>";

        // Each attribute holds 16 units; for "&lt;" that is 4 + 64 + 1 = 69 characters, repeated
        // bytes / 69 times.
        const auto attribute = " v=\"" + juce::String::repeatedString (unit, 16) + "\"";
        return head + juce::String::repeatedString (attribute, (int) (bytes / (size_t) attribute.length())) + "/>";
    }
} // namespace

TEST (HostileXml, AFloodOfReferencesInAChunkCostsNoMoreThanPlainTextOfTheSameSize)
{
    TrimbelAudioProcessor processor;
    // Leaves 4096 bytes of room so that the wrapped chunk stays within maxChunkBytes and is not
    // refused for its size alone.
    const auto bytes = HostStateChunk::maxChunkBytes - 4096;

    for (const auto& c : floodCases)
    {
        const auto flood = wrapText (floodDocument (StateIds::hostStateTag, c.unit, c.spread, bytes));
        // Plain text of the same shape and size, with A as the unit, gives the baseline time.
        const auto plain = wrapText (floodDocument (StateIds::hostStateTag, "A", c.spread, bytes));

        const auto plainMs = fastestThreadCpuMilliseconds ([&]
            { processor.setStateInformation (plain.getData(), (int) plain.getSize()); });
        const auto floodMs = fastestThreadCpuMilliseconds ([&]
            { processor.setStateInformation (flood.getData(), (int) flood.getSize()); });

        EXPECT_LT (floodMs, allowedRatio * std::max (plainMs, floorMs)) << c.label << ": plain " << plainMs << " ms";
    }
}

class HostileXmlPreset : public PresetTestSupport::LibraryTest
{
};

TEST_F (HostileXmlPreset, AFloodOfReferencesInAPresetFileCostsNoMoreThanPlainTextOfTheSameSize)
{
    auto manager = makeManager();
    // 1024 bytes under the preset file limit, so both files are read rather than refused by size.
    const auto bytes = (size_t) PresetFileReader::maxPresetFileBytes - 1024;

    for (const auto& c : floodCases)
    {
        // Both files are rewritten under the same keys for each case, so each case loads its own
        // pair.
        writeFile ("User/Flood.zel", floodDocument ("TRIMBELParamsV1", c.unit, c.spread, bytes));
        writeFile ("User/Plain.zel", floodDocument ("TRIMBELParamsV1", "A", c.spread, bytes));

        const auto plainMs = fastestThreadCpuMilliseconds ([&]
            { manager->loadPresetFile (manager->resolvePresetFile ("User/Plain")); });
        const auto floodMs = fastestThreadCpuMilliseconds ([&]
            { manager->loadPresetFile (manager->resolvePresetFile ("User/Flood")); });

        EXPECT_LT (floodMs, allowedRatio * std::max (plainMs, floorMs)) << c.label << ": plain " << plainMs << " ms";
    }
}

TEST (HostileXml, TheGuardAcceptsWhatWeWriteAndRefusesOnlyWhatIsUnsafe)
{
    struct GuardCase
    {
        const char* label;
        std::string text;
        bool accepted;
    };

    // Small limits keep the nesting and start-tag cases short; documentLimits is checked further
    // down.
    const XmlInputGuard::Limits limits { 4, 8 };
    // Together with "&amp;" (5 bytes), this fills exactly maxReferencingValueBytes; the
    // past-the-limit case adds one more x, one byte over.
    const std::string value (XmlInputGuard::maxReferencingValueBytes - 5, 'x');

    // Comments, CDATA, instructions and quoted values must be skipped as text, so their contents
    // count neither as a document type nor as tags. Unterminated forms must be refused.
    const GuardCase cases[] {
        { "a comment, also between elements", "<r><!-- <!DOCTYPE x> & --><a/><!-- --></r>", true },
        { "a CDATA section with markup", "<r><![CDATA[<a><b> & <!DOCTYPE]]></r>", true },
        { "a processing instruction", "<?xml version=\"1.0\"?><r/>", true },
        { "quoted markup in values", "<r a=\"x>y\" b='<'/>", true },
        { "a long value with one reference at the limit", "<r a=\"" + value + "&amp;\"/>", true },
        { "a long value with one reference past the limit", "<r a=\"" + value + "x&amp;\"/>", false },
        { "a document type", "<!DOCTYPE r><r/>", false },
        { "an entity declaration", "<r><!ENTITY e \"x\"></r>", false },
        { "a comment inside a tag", "<r <!-- x --> a=\"1\"/>", false },
        { "an unterminated comment", "<r><!-- ", false },
        { "an unterminated CDATA section", "<r><![CDATA[ ", false },
        { "an unterminated value", "<r a=\"&amp;/>", false },
        { "nesting at the limit", "<a><a><a><a><b/></a></a></a></a>", true },
        { "nesting past the limit", "<a><a><a><a><a></a></a></a></a></a>", false },
        { "too many start tags", "<r><a/><a/><a/><a/><a/><a/><a/><a/></r>", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XmlInputGuard::isSafeToParse (c.text, limits), c.accepted) << c.label;

    // A single text node with count references: maxReferences of them are accepted, one more is
    // refused.
    const auto references = [] (int count)
    { return "<r>" + juce::String::repeatedString ("&amp;", count).toStdString() + "</r>"; };
    EXPECT_TRUE (XmlInputGuard::isSafeToParse (references (XmlInputGuard::maxReferences), limits));
    EXPECT_FALSE (XmlInputGuard::isSafeToParse (references (XmlInputGuard::maxReferences + 1), limits));

    // The framework's cost grows with the square of the attributes of one element and of the
    // distinct names in a document: both are bounded, and so is a name's length.
    const auto& ours = XmlInputGuard::documentLimits;
    // One element with count attributes named a0, a1 and so on, each with an empty value.
    const auto attributes = [] (int count)
    {
        std::string text = "<r";

        for (int i = 0; i < count; ++i)
            text.append (" a").append (std::to_string (i)).append ("=\"\"");

        return text + "/>";
    };
    // The root r plus e1 to e(count - 1) gives count distinct names in all.
    const auto elementNames = [] (int count)
    {
        std::string text = "<r>";

        for (int i = 1; i < count; ++i)
            text.append ("<e").append (std::to_string (i)).append ("/>");

        return text + "</r>";
    };
    // A root with one attribute whose name is bytes letters long.
    const auto nameOfLength = [] (int bytes)
    { return "<r " + std::string ((size_t) bytes, 'n') + "=\"1\"/>"; };

    EXPECT_TRUE (XmlInputGuard::isSafeToParse (attributes (XmlInputGuard::maxAttributesPerElement), ours));
    EXPECT_FALSE (XmlInputGuard::isSafeToParse (attributes (XmlInputGuard::maxAttributesPerElement + 1), ours));
    EXPECT_TRUE (XmlInputGuard::isSafeToParse (elementNames (XmlInputGuard::maxDistinctNames), ours));
    EXPECT_FALSE (XmlInputGuard::isSafeToParse (elementNames (XmlInputGuard::maxDistinctNames + 1), ours));
    // Long text content must not count against the name length limit.
    EXPECT_TRUE (XmlInputGuard::isSafeToParse ("<r>" + std::string (4000, ' ') + "</r>", ours)) << "text is no name";
    EXPECT_TRUE (XmlInputGuard::isSafeToParse (nameOfLength (XmlInputGuard::maxNameBytes), ours));
    EXPECT_FALSE (XmlInputGuard::isSafeToParse (nameOfLength (XmlInputGuard::maxNameBytes + 1), ours));
}

TEST (HostileXml, ACommentOrCdataKeepsAChunksSettingsButADocumentTypeIsRefused)
{
    TrimbelAudioProcessor source;
    source.initialiseEmptySlots();
    setValue (source, "inputGain", -4.5f);
    // The name holds &, <, > and quotes, so the saved chunk carries escaped references that every
    // edited copy keeps.
    source.setSlotPresetName (0, "User/Tom & Jerry's <Best> \"Kick\"");
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    const auto expected = snapshot (source);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
    ASSERT_NE (xml, nullptr);
    const auto text = xml->toString (juce::XmlElement::TextFormat().singleLine());
    // The position of the first slot element; inserting the comment there puts it inside the root,
    // between elements.
    const auto rootEnd = text.indexOf ("<STATE_A>");
    ASSERT_GT (rootEnd, 0);

    const auto blobText = xml->getChildByName ("STATE_A")->getAllSubText();
    const auto withComment = text.substring (0, rootEnd) + "<!-- edited by hand -->" + text.substring (rootEnd);
    // Wraps the slot text unchanged in a CDATA section, so a correct reader yields the same blob.
    const auto withCdata = text.replace (blobText, "<![CDATA[" + blobText + "]]>");
    // Drops the XML declaration and puts a document type declaration in front of the rest.
    const auto withDoctype = "<!DOCTYPE TRIMBELStateV1>" + text.fromFirstOccurrenceOf ("?>", false, false);

    struct ChunkCase
    {
        const char* label;
        juce::String text;
        bool restores;
    };

    for (const auto& c : { ChunkCase { "comment", withComment, true }, ChunkCase { "CDATA", withCdata, true },
             ChunkCase { "document type", withDoctype, false } })
    {
        // A fresh target for each case, so an accepted case cannot affect the next one.
        TrimbelAudioProcessor target;
        target.initialiseEmptySlots();
        const auto before = snapshot (target);
        const auto bytes = wrapText (c.text);
        target.setStateInformation (bytes.getData(), (int) bytes.getSize());

        // Comment and CDATA must restore exactly the source's settings, while the document type
        // must leave the target's initial state untouched.
        EXPECT_EQ (snapshot (target), c.restores ? expected : before) << c.label;
    }
}
