#pragma once

#include <string_view>

/** Checks XML text that arrives from outside (host chunks, slot blobs, preset files) before the
    framework's parser sees it. That parser expands the entities of a document type without
    limit, recurses once per nesting level, and copies an attribute's whole value again for every
    character or entity reference in it, so its time grows with the square of such a value. The
    limits here hold everything this plug-in writes, so that it reads back its own output. */
namespace XmlInputGuard
{
    struct Limits
    {
        /** Deepest nesting of elements. */
        int maxDepth;

        /** Most start tags in the whole document. */
        int maxElementTags;
    };

    /** The limits for every document that reaches a slot or the live state (host chunks, slot
        blobs, preset files), so that each way in takes and refuses the same things. Ours are two
        levels deep and hold one element per parameter; the start tags also bound the parser's
        recursion. */
    inline constexpr Limits documentLimits { 32, 512 };

    /** Most attributes on one element. The framework looks an attribute up by name with a linear
        search each time it adds one to an element or a tree, so their cost grows with the square
        of their number. Ours carry at most a dozen. */
    inline constexpr int maxAttributesPerElement = 32;

    /** Most distinct tag and attribute names in one document. The framework keeps every name in
        one sorted pool for the whole process and moves the pool's tail for each new one, so a
        document of many distinct names costs the square of their number. Ours use fewer than 20. */
    inline constexpr int maxDistinctNames = 64;

    /** Longest tag or attribute name, in bytes; ours are under 32. */
    inline constexpr int maxNameBytes = 128;

    /** Most references ("&amp;", "&#65;" and the like) in one document. The most we write are
        in a host chunk's two preset keys, each with at most one per byte of its path, which stays
        under 4,096 bytes on Linux, or one per UTF-16 unit of the at most 2,303 of a listed key on
        Windows. */
    inline constexpr int maxReferences = 8192;

    /** Longest attribute value, in bytes as written, that may hold a reference. The longest we
        write is a preset key, escaped into at most 6 bytes per UTF-8 byte ("&quot;") and 8 per
        UTF-16 unit ("&#65535;"): under 24,576 bytes for any Linux path, at most 18,432 for a listed
        key on Windows. With maxReferences this bounds what the parser copies to some 200 MB, which
        takes milliseconds. */
    inline constexpr int maxReferencingValueBytes = 24576;

    /** True when the UTF-8 text holds no declaration ("<!" other than a comment or a CDATA
        section, which covers DOCTYPE and ENTITY), every comment, CDATA section, processing
        instruction and tag is closed, nesting and start tags stay within the limits, no element
        has more attributes, and the document no more distinct or longer names, than allowed,
        there are no more references than allowed and only short attribute values hold any. A
        tag may contain nothing but names, "=", quoted values and blanks. Takes time linear in
        the text's length. */
    bool isSafeToParse (std::string_view utf8, const Limits& limits);
} // namespace XmlInputGuard
