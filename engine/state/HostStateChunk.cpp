#include "HostStateChunk.h"

#include "BinaryXml.h"
#include "SlotBlob.h"
#include "SlotTreeHelpers.h"
#include "XmlInputGuard.h"

#include <string>
#include <string_view>

namespace
{
    // The slots' preset keys are the only values of a chunk that hold references. A slot only
    // ever holds a key as long as one the library lists, which the writer escapes into at most 8
    // bytes and one reference per UTF-16 unit. A chunk holding two such keys must pass the
    // reader's guard, or a state the plug-in saved would be lost.
    static_assert (StateIds::longestKeyUnits * 8 <= XmlInputGuard::maxReferencingValueBytes);
    static_assert (2 * StateIds::longestKeyUnits <= XmlInputGuard::maxReferences);

    constexpr const char* slotTextTags[2] { "STATE_A", "STATE_B" };
    constexpr const char* presetAttributes[2] { "slotPresetA", "slotPresetB" };
    constexpr const char* dirtyAttributes[2] { "slotDirtyA", "slotDirtyB" };
    constexpr const char* hasBaselineAttributes[2] { "slotHasBaselineA", "slotHasBaselineB" };
    constexpr const char* baselineAttributes[2] { "slotBaselineA01", "slotBaselineB01" };
    constexpr const char* shortcutsAttribute = "uiShortcutsEnabled";
    constexpr const char* versionAttribute = "pluginVersion";

    // The root's attributes: the active slot, the shortcuts, four per slot and the version; its
    // names: those, the root's tag and the two slot texts'.
    constexpr int rootAttributes = 2 + 4 * 2 + 1;
    static_assert (rootAttributes <= XmlInputGuard::maxAttributesPerElement);
    static_assert (rootAttributes + 3 <= XmlInputGuard::maxDistinctNames);
    static_assert (1 + std::size (slotTextTags) <= (size_t) XmlInputGuard::documentLimits.maxElementTags);

    // No key a slot holds is written longer than this: at most 8 bytes per UTF-16 unit.
    constexpr size_t longestWrittenKeyBytes = (size_t) StateIds::longestKeyUnits * 8;

    /** The chunk's text with every preset key on its root that is longer, as written, than any a
        slot now holds cut to nothing, so that the slot takes the default key. Earlier versions
        wrote keys of any length, escaped past what the guard lets through, and a project saved
        with one would otherwise open with nothing of its state. One pass; other text is kept. */
    std::string withoutOverlongPresetKeys (std::string_view xml)
    {
        std::string out;
        out.reserve (xml.size());
        size_t pos = 0;

        // The root's start tag follows the declaration and any comments.
        for (;;)
        {
            const auto open = xml.find ('<', pos);

            if (open == std::string_view::npos)
                return std::string (xml);

            const auto rest = xml.substr (open);
            const auto terminator = rest.starts_with ("<?") ? "?>" : rest.starts_with ("<!--") ? "-->"
                                                                                               : "";

            if (*terminator == 0)
            {
                pos = open;
                break;
            }

            const auto end = xml.find (terminator, open);

            if (end == std::string_view::npos)
                return std::string (xml);

            pos = end;
        }

        out.append (xml.substr (0, pos));

        // The last run of name characters seen in the tag, and the one being read.
        std::string_view lastName;
        auto runStart = std::string_view::npos;

        for (auto i = pos; i < xml.size(); ++i)
        {
            const auto c = xml[i];

            if (c == '>')
            {
                out.append (xml.substr (i));
                return out;
            }

            if (c == '"' || c == '\'')
            {
                const auto close = xml.find (c, i + 1);

                if (close == std::string_view::npos)
                    return std::string (xml);

                const auto value = xml.substr (i + 1, close - i - 1);
                const auto isKey = lastName == presetAttributes[0] || lastName == presetAttributes[1];

                out.push_back (c);
                out.append (isKey && value.size() > longestWrittenKeyBytes ? std::string_view() : value);
                out.push_back (c);

                lastName = {};
                runStart = std::string_view::npos;
                i = close;
                continue;
            }

            out.push_back (c);

            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '=')
            {
                if (runStart != std::string_view::npos)
                    lastName = xml.substr (runStart, i - runStart);

                runStart = std::string_view::npos;
            }
            else if (runStart == std::string_view::npos)
            {
                runStart = i;
            }
        }

        return std::string (xml);
    }

    juce::String textOfFirstChild (const juce::XmlElement& root, const char* tag)
    {
        auto* child = root.getChildByName (tag);
        return child != nullptr ? child->getAllSubText() : juce::String();
    }

    // Base64 sizes above a million have at most 7 digits; anything else is refused before the
    // framework's decoder allocates the announced size.
    bool hasAcceptableSizePrefix (const juce::String& text)
    {
        const auto dot = text.indexOfChar ('.');

        if (dot <= 0 || dot > 7)
            return false;

        const auto prefix = text.substring (0, dot);

        if (!prefix.containsOnly ("0123456789"))
            return false;

        const auto size = prefix.getIntValue();
        return size >= 1 && (size_t) size <= SlotBlob::maxBytes;
    }
} // namespace

juce::MemoryBlock HostStateChunk::toBinary() const
{
    juce::XmlElement root (StateIds::hostStateTag);
    root.setAttribute (StateIds::isStateA, isStateA ? 1 : 0);
    root.setAttribute (shortcutsAttribute, uiShortcutsEnabled ? 1 : 0);

    for (int slot = 0; slot < 2; ++slot)
        root.setAttribute (presetAttributes[slot], presetNames[slot]);

    for (int slot = 0; slot < 2; ++slot)
        root.setAttribute (dirtyAttributes[slot], dirty[slot] ? 1 : 0);

    for (int slot = 0; slot < 2; ++slot)
        root.setAttribute (hasBaselineAttributes[slot], hasBaseline[slot] ? 1 : 0);

    for (int slot = 0; slot < 2; ++slot)
        root.setAttribute (baselineAttributes[slot], formatBaselineText (baselines[slot]));

    for (int slot = 0; slot < 2; ++slot)
        root.createNewChildElement (slotTextTags[slot])->addTextElement (blobs[slot].toBase64Encoding());

    root.setAttribute (versionAttribute, pluginVersion);

    return BinaryXml::write (root);
}

std::optional<HostStateChunk> HostStateChunk::fromBinary (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 1 || (size_t) sizeInBytes > maxChunkBytes)
        return {};

    const auto text = BinaryXml::unwrap (data, (size_t) sizeInBytes);

    if (!text.has_value())
        return {};

    const auto xml = BinaryXml::parse (withoutOverlongPresetKeys (*text));

    if (xml == nullptr || !xml->hasTagName (StateIds::hostStateTag))
        return {};

    HostStateChunk chunk;
    chunk.isStateA = xml->getBoolAttribute (StateIds::isStateA, true);
    chunk.uiShortcutsEnabled = xml->getIntAttribute (shortcutsAttribute, 1) != 0;

    for (int slot = 0; slot < 2; ++slot)
    {
        chunk.presetNames[slot] = StateIds::presetKeyOrDefault (xml->getStringAttribute (presetAttributes[slot]));
        chunk.hasBaseline[slot] = xml->getIntAttribute (hasBaselineAttributes[slot], 0) != 0;
        chunk.dirty[slot] = chunk.hasBaseline[slot] && xml->getIntAttribute (dirtyAttributes[slot], 0) != 0;
        chunk.baselines[slot] = parseBaselineText (xml->getStringAttribute (baselineAttributes[slot]));

        decodeSlotBlob (chunk.blobs[slot], textOfFirstChild (*xml, slotTextTags[slot]));
        normaliseSlotBlob (chunk.blobs[slot]);
    }

    return chunk;
}

void decodeSlotBlob (juce::MemoryBlock& out, const juce::String& text)
{
    out.reset();

    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || trimmed.length() > HostStateChunk::maxSlotTextChars
        || !hasAcceptableSizePrefix (trimmed))
        return;

    juce::MemoryBlock decoded;

    if (decoded.fromBase64Encoding (trimmed) && !decoded.isEmpty() && decoded.getSize() <= SlotBlob::maxBytes)
        out = std::move (decoded);
}

void normaliseSlotBlob (juce::MemoryBlock& blob)
{
    if (blob.isEmpty())
        return;

    const auto tree = knownParameterState (SlotBlob::toTreeOfAnyType (blob));

    if (tree.isValid())
        blob = SlotBlob::fromTree (tree);
}
