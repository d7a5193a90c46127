/*
 * Makes real mouse and keyboard input on the X display through the XTest extension, and asks the
 * server where keyboard focus is. The constructor opens one connection that lives until
 * destruction. click and pressKey do nothing unless that connection and XTest are both there, and
 * both end with XSync, so the server has handled the fake events when they return. type builds on
 * pressKey, and the focus queries need only the connection.
 */
#include "RealXInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

RealXInput::RealXInput()
    : display (XOpenDisplay (nullptr))
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Stays false when no display opened, so isAvailable covers both conditions.
    hasXTest = display != nullptr && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
}

RealXInput::~RealXInput()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

void RealXInput::sync()
{
    // Waits until the server has processed every request sent so far; False keeps queued events
    // instead of discarding them.
    XSync (display, False);
}

void RealXInput::click (juce::Point<int> screenPoint, bool rightButton)
{
    if (!isAvailable())
        return;

    // X numbers the left button 1 and the right button 3.
    const unsigned button = rightButton ? 3 : 1;
    // Screen -1 means the pointer's current screen. The sync after the move makes sure the press
    // lands on the window under the new position.
    XTestFakeMotionEvent (display, -1, screenPoint.x, screenPoint.y, CurrentTime);
    sync();
    XTestFakeButtonEvent (display, button, True, CurrentTime);
    XTestFakeButtonEvent (display, button, False, CurrentTime);
    sync();
}

void RealXInput::pressKey (const char* keysymName, bool withShift)
{
    if (!isAvailable())
        return;

    const auto code = XKeysymToKeycode (display, XStringToKeysym (keysymName));
    const auto shift = XKeysymToKeycode (display, XStringToKeysym ("Shift_L"));

    // Shift goes down before the key and comes up after it.
    if (withShift)
        XTestFakeKeyEvent (display, shift, True, CurrentTime);

    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);

    if (withShift)
        XTestFakeKeyEvent (display, shift, False, CurrentTime);

    sync();
}

void RealXInput::type (const juce::String& text)
{
    for (auto character : text)
    {
        // An uppercase letter is sent as its lowercase keysym with Shift held, so 'A' becomes "a"
        // plus Shift. A space is sent as "space", and every other character as its own
        // one-character name.
        const auto isUpper = juce::CharacterFunctions::isUpperCase (character);
        const char name[2] { (char) juce::CharacterFunctions::toLowerCase (character), 0 };
        pressKey (character == ' ' ? "space" : name, isUpper);
    }
}

bool RealXInput::focusIsWithin (unsigned long window)
{
    if (display == nullptr)
        return false;

    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus (display, &focus, &revertTo);

    // Walks up from the focused window; the root and None end the walk.
    while (focus != 0 && focus != PointerRoot)
    {
        if (focus == window)
            return true;

        // XQueryTree also reports the parent that the walk climbs to. The child list it allocates
        // is freed straight away.
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, focus, &root, &parent, &children, &numChildren) == 0)
            return false;

        if (children != nullptr)
            XFree (children);

        // Reaching the root without meeting the window ends the walk with no match.
        if (focus == root)
            return false;

        focus = parent;
    }

    return false;
}

bool RealXInput::focusIsOnWindowAt (juce::Point<int> screenPoint)
{
    if (display == nullptr)
        return false;

    const auto root = DefaultRootWindow (display);
    Window innermost = root, child = 0;
    int x = 0, y = 0;

    // Descends from the root one child per step until no mapped child holds the point. A point
    // over the bare root never counts as focused.
    while (XTranslateCoordinates (display, root, innermost, screenPoint.x, screenPoint.y, &x, &y, &child) != 0 && child != 0)
        innermost = child;

    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus (display, &focus, &revertTo);
    return innermost != root && focus == innermost;
}
