#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

/** Real pointer and keyboard input for the X server of DISPLAY, made with the XTest extension on
    an X connection of the test's own: the events reach the windows as a user's do, through the
    server and whatever window manager runs there. Every call returns once the server has
    processed its requests. Points are in physical screen pixels. Linux only. */
class XTestInput
{
public:
    XTestInput();
    ~XTestInput();

    /** False without a display or without XTest on it; the other calls then do nothing. */
    bool isAvailable() const noexcept;

    /** The X window of the component's desktop window (its peer), or 0 when it has none. */
    static unsigned long windowOf (const juce::Component& component);

    /** Where a point in a component's own coordinates lies on the screen, asked of the X server,
        so that a window manager's frame and moves JUCE has not seen yet count. */
    std::optional<juce::Point<int>> screenPointOf (const juce::Component& component, juce::Point<int> local) const;

    /** The screen's root window. */
    unsigned long rootWindow() const noexcept;

    /** The innermost mapped window at a point of the screen (the root window when none is). */
    unsigned long windowAt (juce::Point<int> screenPoint) const;

    /** Every window inside ancestor, at any depth, parents before their children. */
    std::vector<unsigned long> windowsInside (unsigned long ancestor) const;

    /** How many levels window lies below ancestor: 0 for the window itself, -1 outside it. */
    int depthBelow (unsigned long window, unsigned long ancestor) const;

    /** The window that has the keyboard focus: 0 for none, 1 when it follows the pointer. */
    unsigned long focusedWindow() const;

    void movePointerTo (juce::Point<int> screenPoint);

    /** Presses and releases a mouse button where the pointer is: 1 left, 2 middle, 3 right. */
    void click (int button = 1);

    /** Moves the pointer to a point of a component and clicks; false when it has no place on
        the screen. */
    bool clickAt (const juce::Component& component, juce::Point<int> local, int button = 1);

    /** Presses and releases the key of an X keysym name ("Return", "Escape", "Tab", "b", "A"),
        with Shift when the keysym sits on the key's shifted level and with the named modifier
        keys ("Control_L", "Shift_L", "Alt_L") held around it; false when the keyboard lacks a
        key. */
    bool pressKey (const juce::String& keysymName, const juce::StringArray& heldModifiers = {});

    /** Types printable ASCII text, one key press per character; false, before typing anything,
        when the keyboard lacks a key for one of them. */
    bool typeText (const juce::String& text);

    /** Asks the window manager for something it answers at once (the frame extents of a window
        of this connection's own, _NET_REQUEST_FRAME_EXTENTS); the check holds once the answer
        is back, that is once the window manager has handled every event sent before, a click's
        focus change included. */
    std::function<bool()> windowManagerRoundTrip();

    /** Sends the client that owns window a selection request, which every X client answers as
        soon as it reads it (JUCE refuses it); the check holds once the answer is back, that is
        once that client has read every event that reached it before. Call the check while the
        owner's event loop runs. */
    std::function<bool()> roundTripThrough (unsigned long window);

    /** Sends the window's owner a client message that means nothing: fresh traffic on its
        connection. A JUCE 7 client dispatches events that Xlib has already queued only when
        its socket next becomes readable, so input can otherwise sit unread in its queue. */
    void wakeOwnerOf (unsigned long window);

private:
    unsigned long probeWindow();
    void readAnswers();

    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE (XTestInput)
};
