#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Mouse clicks and key presses that the X server makes as if a user made them (XTest), on a
    connection of its own to the display in DISPLAY. */
class RealXInput
{
public:
    RealXInput();
    ~RealXInput();

    bool isAvailable() const noexcept { return display != nullptr && hasXTest; }

    /** A left click (or right click) at a point of the screen. */
    void click (juce::Point<int> screenPoint, bool rightButton = false);

    /** Presses and releases the key of an X keysym name ("a", "Right", "Return"), with Shift held
        if asked. */
    void pressKey (const char* keysymName, bool withShift = false);

    /** Types the letters of a text one key at a time. */
    void type (const juce::String& text);

    /** True when the X keyboard focus is on the window or one of its descendants: keys typed
        before then go elsewhere. */
    bool focusIsWithin (unsigned long window);

    /** True when the X keyboard focus is on the innermost window at a point of the screen: the
        plug-in's own window, for a point of its editor. */
    bool focusIsOnWindowAt (juce::Point<int> screenPoint);

private:
    void sync();

    struct _XDisplay* display = nullptr;
    bool hasXTest = false;
};
