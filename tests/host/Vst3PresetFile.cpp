/*
 * Assembles a preset file in memory: the header, then the component and controller states back to
 * back, then a chunk list pointing at both.
 */
#include "Vst3PresetFile.h"

juce::MemoryBlock vst3PresetFile (const juce::String& classIdHex, const juce::MemoryBlock& componentState,
    const juce::MemoryBlock& controllerState)
{
    // 48 bytes: "VST3", the version, 32 hex digits of class ID and the 8-byte list offset. With a
    // 100-byte component state and a 20-byte controller state, "Cont" starts at 148 and the list
    // at 168.
    constexpr int headerSize = 4 + 4 + 32 + 8;

    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    // Exactly 32 bytes are written, so the class ID string must be at least 32 characters long.
    out.write (classIdHex.toRawUTF8(), 32);
    const auto listOffset = (juce::int64) (headerSize + componentState.getSize() + controllerState.getSize());
    out.writeInt64 (listOffset);

    out.write (componentState.getData(), componentState.getSize());
    out.write (controllerState.getData(), controllerState.getSize());

    out.write ("List", 4);
    out.writeInt (2);
    out.write ("Comp", 4);
    out.writeInt64 (headerSize);
    out.writeInt64 ((juce::int64) componentState.getSize());
    out.write ("Cont", 4);
    out.writeInt64 ((juce::int64) (headerSize + componentState.getSize()));
    out.writeInt64 ((juce::int64) controllerState.getSize());

    return out.getMemoryBlock();
}
