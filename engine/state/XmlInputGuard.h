#pragma once

#include <string_view>

/** Checks XML text that arrives from outside (host chunks, slot blobs, preset files) before the
    framework's parser sees it. That parser expands the entities of a document type without
    limit, recurses once per nesting level, and copies an attribute's whole value again for every
    character or entity reference in it, so its time grows with the square of such a value. The
    limits here are far above anything this plug-in writes. */
namespace XmlInputGuard
{
    struct Limits
    {
        /** Deepest nesting of elements. */
        int maxDepth;

        /** Most start tags in the whole document. */
        int maxElementTags;
    };

    /** Most references ("&amp;", "&#65;" and the like) in one document. */
    inline constexpr int maxReferences = 8192;

    /** Longest attribute value, in bytes as written, that may hold a reference. */
    inline constexpr int maxReferencingValueBytes = 8192;

    /** True when the UTF-8 text holds no declaration ("<!" other than a comment or a CDATA
        section, which covers DOCTYPE and ENTITY), every comment, CDATA section, processing
        instruction and tag is closed, nesting and start tags stay within the limits, there are
        no more references than allowed and only short attribute values hold any. A tag may
        contain nothing but names, "=", quoted values and blanks. */
    bool isSafeToParse (std::string_view utf8, const Limits& limits);
} // namespace XmlInputGuard
