/*
 * Scans raw XML bytes before the framework parses them and refuses documents whose shape could
 * make parsing costly. It enforces the caller's limits on element tags and nesting, a cap on '&'
 * references, a length bound on attribute values that contain references, and caps on attributes
 * per tag and on distinct names and their length. It also refuses any other '<!' construct and
 * anything left unterminated. Scanner walks the text once, from one '<' to the next, counting
 * references in the text between tags and passing each start tag to readStartTag. Comments, CDATA
 * and processing instructions are skipped whole. isSafeToParse builds a fresh Scanner for each
 * call, so no counts carry over between documents.
 */
#include "XmlInputGuard.h"

#include <algorithm>
#include <array>

namespace XmlInputGuard
{
    namespace
    {
        constexpr auto npos = std::string_view::npos;

        // A name runs until whitespace, '=', '/', '<', '>' or a quote, so in <PARAM id="x"/> the
        // names are PARAM and id.
        bool isNameByte (char c)
        {
            return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '=' && c != '/' && c != '>' && c != '<'
                   && c != '"' && c != '\'';
        }

        // The markup characters are ASCII, so the UTF-8 bytes can be scanned directly.
        class Scanner
        {
        public:
            Scanner (std::string_view text, const Limits& documentLimits)
                : xml (text)
                , limits (documentLimits)
            {
            }

            bool run()
            {
                for (;;)
                {
                    // The text before the next '<', or before the end when there is none, is
                    // checked for references first.
                    const auto open = xml.find ('<', pos);

                    if (!addReferences (pos, open == npos ? xml.size() : open))
                        return false;

                    if (open == npos)
                        return true;

                    pos = open;
                    const auto rest = xml.substr (pos);

                    if (rest.starts_with ("<!--"))
                    {
                        if (!skipPast ("-->"))
                            return false;
                    }
                    else if (rest.starts_with ("<![CDATA["))
                    {
                        if (!skipPast ("]]>"))
                            return false;
                    }
                    else if (rest.starts_with ("<!"))
                    {
                        // Any other '<!' form, such as a DOCTYPE, is refused outright.
                        return false;
                    }
                    else if (rest.starts_with ("<?"))
                    {
                        if (!skipPast ("?>"))
                            return false;
                    }
                    else if (rest.starts_with ("</"))
                    {
                        // Closing tags only lower the depth; their names are neither checked nor
                        // recorded.
                        --depth;

                        if (!skipPast (">"))
                            return false;
                    }
                    else if (!readStartTag())
                    {
                        return false;
                    }
                }
            }

        private:
            bool skipPast (std::string_view terminator)
            {
                const auto end = xml.find (terminator, pos);

                // An unterminated comment, CDATA section, instruction or closing tag makes the
                // whole document fail.
                if (end == npos)
                    return false;

                pos = end + terminator.size();
                return true;
            }

            bool addReferences (size_t from, size_t to)
            {
                // Every '&' counts, whatever follows it, and the total over all counted text is
                // capped by maxReferences.
                references += (int) std::count (xml.begin() + (std::ptrdiff_t) from, xml.begin() + (std::ptrdiff_t) to, '&');
                return references <= maxReferences;
            }

            // A start tag ends at the first '>' outside a quoted value. The parser would also skip
            // comments between attributes; refusing any '<' there keeps its view of which text is
            // a value the same as ours.
            bool readStartTag()
            {
                int namesInTag = 0;

                for (auto i = pos + 1; i < xml.size(); ++i)
                {
                    const auto c = xml[i];

                    if (c == '"' || c == '\'')
                    {
                        const auto end = xml.find (c, i + 1);

                        if (end == npos)
                            return false;

                        const auto before = references;

                        if (!addReferences (i + 1, end))
                            return false;

                        // A value holding even one reference must stay within
                        // maxReferencingValueBytes; a long value with no '&' passes.
                        if (references > before && end - i - 1 > (size_t) maxReferencingValueBytes)
                            return false;

                        i = end;
                    }
                    else if (c == '<')
                    {
                        return false;
                    }
                    else if (c == '>')
                    {
                        if (++elementTags > limits.maxElementTags)
                            return false;

                        // A tag ending in "/>" closes itself and adds no depth, but every start
                        // tag counts toward maxElementTags.
                        if (xml[i - 1] != '/' && ++depth > limits.maxDepth)
                            return false;

                        pos = i + 1;
                        return true;
                    }
                    else if (isNameByte (c))
                    {
                        // The first name is the tag's, every further one an attribute's.
                        auto end = i + 1;

                        while (end < xml.size() && isNameByte (xml[end]))
                            ++end;

                        // namesInTag counts the tag's own name plus its attributes, hence the +1.
                        // Quoted values were skipped by the quote branch, so they never count as
                        // names.
                        if (++namesInTag > maxAttributesPerElement + 1 || !addName (xml.substr (i, end - i)))
                            return false;

                        i = end - 1;
                    }
                }

                // Reaching the end of the text inside a start tag refuses the document.
                return false;
            }

            // At most maxDistinctNames names, each at most maxNameBytes long, are kept, so a
            // lookup costs a bounded number of short comparisons.
            bool addName (std::string_view name)
            {
                if (name.size() > (size_t) maxNameBytes)
                    return false;

                // Only the first numDistinctNames entries are filled; the rest are not searched.
                const auto known = distinctNames.begin() + numDistinctNames;

                if (std::find (distinctNames.begin(), known, name) != known)
                    return true;

                if (numDistinctNames == maxDistinctNames)
                    return false;

                // The stored views point into xml, which outlives the Scanner within
                // isSafeToParse.
                distinctNames[(size_t) numDistinctNames++] = name;
                return true;
            }

            std::string_view xml;
            const Limits& limits;
            size_t pos = 0;
            int depth = 0;
            int elementTags = 0;
            int references = 0;
            std::array<std::string_view, maxDistinctNames> distinctNames;
            int numDistinctNames = 0;
        };
    } // namespace

    bool isSafeToParse (std::string_view utf8, const Limits& limits)
    {
        return Scanner (utf8, limits).run();
    }
} // namespace XmlInputGuard
