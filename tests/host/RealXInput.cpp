#include "RealXInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

RealXInput::RealXInput()
    : display (XOpenDisplay (nullptr))
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    hasXTest = display != nullptr && XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
}

RealXInput::~RealXInput()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

void RealXInput::sync()
{
    XSync (display, False);
}

void RealXInput::click (juce::Point<int> screenPoint, bool rightButton)
{
    if (!isAvailable())
        return;

    const unsigned button = rightButton ? 3 : 1;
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
        const auto isUpper = juce::CharacterFunctions::isUpperCase (character);
        const char name[2] { (char) juce::CharacterFunctions::toLowerCase (character), 0 };
        pressKey (character == ' ' ? "space" : name, isUpper);
    }
}
