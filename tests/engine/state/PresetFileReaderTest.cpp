/*
 * Writes each document of a table to a temporary preset file and checks that
 * PresetFileReader::readPresetXml returns a document only for the ones marked accepted. Those are
 * an ordinary preset, markup-like text in comments, CDATA and attributes, and nesting up to 32
 * levels. Deeper nesting, every entity case, unterminated markup and plain text must give nullptr.
 */
#include "engine/state/PresetFileReader.h"

#include <gtest/gtest.h>

namespace
{
    struct ReaderCase
    {
        const char* label;
        juce::String text;
        bool accepted;
    };

    juce::String nested (int depth)
    {
        // depth opening tags followed by depth closing tags; nested (2) gives "<a><a></a></a>".
        return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
    }

    // Each of the entities b to f refers sixteen times to the one before it, so the expanded size
    // grows by a factor of 16 at each level.
    const juce::String laughs = "<?xml version=\"1.0\"?>\n"
                                "<!DOCTYPE r [\n"
                                " <!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
                                " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                                " <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                                " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                                " <!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                                " <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                                "]>\n"
                                "<TRIMBELParamsV1 x=\"&f;\"/>\n";

    std::vector<ReaderCase> readerCases()
    {
        // 32 levels is the deepest nesting accepted, and 33 must be refused.
        return {
            { "a preset", "<?xml version=\"1.0\"?>\n<TRIMBELParamsV1>\n  <PARAM id=\"a\" value=\"1\"/>\n</TRIMBELParamsV1>\n", true },
            { "markup-like text in comments, CDATA and attributes",
                "<r><!-- <a><b><c> --><![CDATA[<x><y>]]><p v=\"a>b\" w='<' /></r>", true },
            { "nesting up to the limit", nested (32), true },
            { "nesting past the limit", nested (33), false },
            // Deep enough to exhaust the parser's stack on any thread.
            { "a nesting bomb", "<r>" + juce::String::repeatedString ("<a>", 300000), false },
            { "exponential entities", laughs, false },
            { "a self-referencing entity", "<!DOCTYPE r [<!ENTITY s \"&s;\">]><r>&s;</r>", false },
            { "an external entity", "<!DOCTYPE r SYSTEM \"/etc/passwd\"><r>&x;</r>", false },
            { "an unterminated tag", "<r><p id=\"a\"", false },
            { "an unterminated comment", "<r><!-- ", false },
            { "not XML", "just text", false },
        };
    }
} // namespace

TEST (PresetFileReader, RefusesDocumentsThatCouldExhaustTheParser)
{
    // A random hex suffix keeps separate runs from sharing the file.
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("trimbel-reader-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".zel");

    for (const auto& c : readerCases())
    {
        // The same file is overwritten for each case.
        ASSERT_TRUE (file.replaceWithText (c.text)) << c.label;
        EXPECT_EQ (PresetFileReader::readPresetXml (file) != nullptr, c.accepted) << c.label;
    }

    file.deleteFile();
}
