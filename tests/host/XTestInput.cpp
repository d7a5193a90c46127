/*
 * Drives the X display for GUI tests through one private connection held in Connection. It finds
 * the windows and screen points of JUCE components, walks the window tree, reads keyboard focus,
 * and fakes pointer and key input with XTest. Calls that need the server return early or fail when
 * the constructor found no display with XTest. The two round-trip methods send a request and
 * return a predicate. Each call of the predicate drains this connection's queued events through
 * readAnswers and reports whether the matching answer has arrived, so a test polls it until it
 * turns true.
 */
#include "XTestInput.h"

// After every JUCE header: Xlib's macros would clash with JUCE's names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <set>
#include <vector>

// display stays null unless the constructor found a display with XTest; root is that display's
// default root window.
struct XTestInput::Connection
{
    Display* display = nullptr;
    Window root = 0;

    // Round trips: a window of this connection's own, never mapped, that asks the window
    // manager for its frame extents and other clients for a selection; the requests sent and
    // answered.
    Window probe = 0;
    // A counter used as the fake timestamp of each selection request; the set holds the timestamps
    // that came back in answers.
    Time lastSelectionRequest = 0;
    std::set<Time> answeredSelectionRequests;
    // Frame-extent answers are only counted, not matched: a round trip is done once the answers
    // reach the request count it was issued with.
    int extentsRequested = 0;
    int extentsAnswered = 0;
};

namespace
{
    struct KeyStroke
    {
        KeyCode code = 0;
        bool shifted = false;
    };

    /** The key that makes keysym, and whether it sits on that key's shifted level. */
    std::optional<KeyStroke> strokeFor (Display* display, KeySym keysym)
    {
        // XStringToKeysym yields NoSymbol for an unknown name, so an unknown name ends here.
        if (keysym == NoSymbol)
            return std::nullopt;

        const auto code = XKeysymToKeycode (display, keysym);

        if (code == 0)
            return std::nullopt;

        // Level 0 is the key's base keysym and level 1 its Shift keysym, in group 0. On a key
        // whose levels are 'a' and 'A', the keysym "A" is marked shifted and "a" is not.
        const bool onBaseLevel = XkbKeycodeToKeysym (display, code, 0, 0) == keysym;
        const bool onShiftLevel = XkbKeycodeToKeysym (display, code, 0, 1) == keysym;
        return KeyStroke { code, !onBaseLevel && onShiftLevel };
    }

    std::optional<KeyStroke> strokeFor (Display* display, const juce::String& keysymName)
    {
        return strokeFor (display, XStringToKeysym (keysymName.toRawUTF8()));
    }

    /** Holds keys down for its lifetime, in order, and lets them go in reverse. */
    class HeldKeys
    {
    public:
        // Presses in vector order, and the destructor releases in reverse, so the first modifier
        // is held longest.
        HeldKeys (Display* d, std::vector<KeyCode> codes)
            : display (d)
            , held (std::move (codes))
        {
            for (auto code : held)
                XTestFakeKeyEvent (display, code, True, CurrentTime);
        }

        ~HeldKeys()
        {
            for (auto it = held.rbegin(); it != held.rend(); ++it)
                XTestFakeKeyEvent (display, *it, False, CurrentTime);
        }

    private:
        Display* display;
        std::vector<KeyCode> held;

        JUCE_DECLARE_NON_COPYABLE (HeldKeys)
    };
} // namespace

XTestInput::XTestInput()
    : connection (std::make_unique<Connection>())
{
    // A failed open, or a display without XTest, leaves display null. The second case closes the
    // connection first.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    if (!XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (display);
        return;
    }

    connection->display = display;
    connection->root = DefaultRootWindow (display);
}

XTestInput::~XTestInput()
{
    if (connection->display == nullptr)
        return;

    if (connection->probe != 0)
        XDestroyWindow (connection->display, connection->probe);

    XCloseDisplay (connection->display);
}

bool XTestInput::isAvailable() const noexcept
{
    return connection->display != nullptr;
}

unsigned long XTestInput::rootWindow() const noexcept
{
    return connection->root;
}

unsigned long XTestInput::windowOf (const juce::Component& component)
{
    auto* peer = component.getPeer();
    // The peer's native handle is taken as the X window ID; 0 when the component has no peer on
    // screen.
    return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
}

std::optional<juce::Point<int>> XTestInput::screenPointOf (const juce::Component& component, juce::Point<int> local) const
{
    auto* peer = component.getPeer();
    const auto window = windowOf (component);

    if (!isAvailable() || peer == nullptr || window == 0)
        return std::nullopt;

    // The point is mapped into the peer's top-level component, then scaled to physical pixels. At
    // scale 1.5, the local point (10, 20) on an unmoved top-level component becomes (15, 30).
    const auto inWindow = (peer->getComponent().getLocalPoint (&component, local).toDouble() * peer->getPlatformScaleFactor()).roundToInt();
    int x = 0, y = 0;
    Window child = 0;

    // Translating from the component's window to the root gives screen coordinates; nullopt if the
    // server refuses the translation.
    if (!XTranslateCoordinates (connection->display, (Window) window, connection->root, inWindow.x, inWindow.y, &x, &y, &child))
        return std::nullopt;

    return juce::Point<int> { x, y };
}

unsigned long XTestInput::windowAt (juce::Point<int> screenPoint) const
{
    if (!isAvailable())
        return 0;

    // Each step names the mapped child of the current window that holds the point.
    Window current = connection->root;

    for (;;)
    {
        int x = 0, y = 0;
        Window child = 0;

        // Ends when no mapped child holds the point, so a point over the bare desktop yields the
        // root itself.
        if (!XTranslateCoordinates (connection->display, connection->root, current, screenPoint.x, screenPoint.y, &x, &y, &child) || child == 0)
            return current;

        current = child;
    }
}

std::vector<unsigned long> XTestInput::windowsInside (unsigned long ancestor) const
{
    std::vector<unsigned long> found;

    if (!isAvailable() || ancestor == 0)
        return found;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;

    if (!XQueryTree (connection->display, (Window) ancestor, &root, &parent, &children, &numChildren))
        return found;

    // The children are copied before XFree, because the recursion below still needs them.
    const std::vector<Window> direct (children, children + numChildren);

    if (children != nullptr)
        XFree (children);

    // Depth-first preorder: for A with children B (holding C) and D, the result is B, C, D.
    for (auto child : direct)
    {
        found.push_back (child);
        const auto below = windowsInside (child);
        found.insert (found.end(), below.begin(), below.end());
    }

    return found;
}

int XTestInput::depthBelow (unsigned long window, unsigned long ancestor) const
{
    if (!isAvailable() || window == 0 || ancestor == 0)
        return -1;

    auto current = (Window) window;

    // The depth counts parent steps: the ancestor itself is 0, and its direct child is 1.
    for (int depth = 0;; ++depth)
    {
        if (current == (Window) ancestor)
            return depth;

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int numChildren = 0;

        if (!XQueryTree (connection->display, current, &root, &parent, &children, &numChildren))
            return -1;

        if (children != nullptr)
            XFree (children);

        // Reaching the root without meeting the ancestor means the window is not below it, so the
        // result is -1.
        if (parent == 0 || current == root)
            return -1;

        current = parent;
    }
}

unsigned long XTestInput::focusedWindow() const
{
    if (!isAvailable())
        return 0;

    Window focused = 0;
    int revertTo = 0;
    // The focus may be None or PointerRoot instead of a real window; it is returned as the server
    // reports it.
    XGetInputFocus (connection->display, &focused, &revertTo);
    return focused;
}

void XTestInput::movePointerTo (juce::Point<int> screenPoint)
{
    if (!isAvailable())
        return;

    // The sync makes a following click land at the new position.
    XTestFakeMotionEvent (connection->display, -1, screenPoint.x, screenPoint.y, CurrentTime);
    XSync (connection->display, False);
}

void XTestInput::click (int button)
{
    if (!isAvailable())
        return;

    XTestFakeButtonEvent (connection->display, (unsigned int) button, True, CurrentTime);
    XTestFakeButtonEvent (connection->display, (unsigned int) button, False, CurrentTime);
    XSync (connection->display, False);
}

bool XTestInput::clickAt (const juce::Component& component, juce::Point<int> local, int button)
{
    const auto point = screenPointOf (component, local);

    if (!point.has_value())
        return false;

    // Returns false without moving when the component has no screen point.
    movePointerTo (*point);
    click (button);
    return true;
}

bool XTestInput::pressKey (const juce::String& keysymName, const juce::StringArray& heldModifiers)
{
    if (!isAvailable())
        return false;

    const auto stroke = strokeFor (connection->display, keysymName);
    const auto shift = strokeFor (connection->display, "Shift_L");
    std::vector<KeyCode> modifiers;

    // One unknown modifier name fails the whole press before any key is sent.
    for (const auto& name : heldModifiers)
    {
        const auto modifier = strokeFor (connection->display, name);

        if (!modifier.has_value())
            return false;

        modifiers.push_back (modifier->code);
    }

    // Every failure is caught here, before any event is sent, so a refused press leaves no key
    // held.
    if (!stroke.has_value() || (stroke->shifted && !shift.has_value()))
        return false;

    // Shift goes last, so it is pressed after the named modifiers and released before them.
    if (stroke->shifted)
        modifiers.push_back (shift->code);

    {
        // The scope makes HeldKeys release the modifiers right after the key, before the XSync
        // flushes everything.
        const HeldKeys held (connection->display, modifiers);
        XTestFakeKeyEvent (connection->display, stroke->code, True, CurrentTime);
        XTestFakeKeyEvent (connection->display, stroke->code, False, CurrentTime);
    }

    XSync (connection->display, False);
    return true;
}

bool XTestInput::typeText (const juce::String& text)
{
    if (!isAvailable())
        return false;

    juce::StringArray names;

    // Printable ASCII characters are their own keysyms.
    for (auto character : text)
    {
        // The whole text is checked first, so a text with one unusable character sends no keys at
        // all.
        if (character < 0x20 || character > 0x7e || !strokeFor (connection->display, (KeySym) character).has_value())
            return false;

        names.add (XKeysymToString ((KeySym) character));
    }

    for (const auto& name : names)
        pressKey (name);

    return true;
}

void XTestInput::readAnswers()
{
    auto& c = *connection;
    const auto extents = XInternAtom (c.display, "_NET_FRAME_EXTENTS", False);

    // Only drains events that are already queued, so the predicates never block.
    while (XPending (c.display) > 0)
    {
        XEvent event;
        XNextEvent (c.display, &event);

        // Selection answers are stored by their echoed time, which identifies the request;
        // frame-extent answers are only counted.
        if (event.type == SelectionNotify && event.xselection.requestor == c.probe)
            c.answeredSelectionRequests.insert (event.xselection.time);
        else if (event.type == PropertyNotify && event.xproperty.window == c.probe && event.xproperty.atom == extents)
            ++c.extentsAnswered;
    }
}

std::function<bool()> XTestInput::windowManagerRoundTrip()
{
    if (!isAvailable())
        return []
        { return false; };

    auto& c = *connection;
    const auto probe = probeWindow();

    XEvent request {};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = XInternAtom (c.display, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // Sent to the root with the substructure masks, the way the window manager is reached, asking
    // it to set the probe's frame extents.
    XSendEvent (c.display, c.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XSync (c.display, False);

    // The third request waits for three answers, whichever requests they belong to.
    const int expected = ++c.extentsRequested;
    // The predicate keeps this object's address, so it must not be called after the XTestInput is
    // gone.
    return [this, expected]
    {
        readAnswers();
        return connection->extentsAnswered >= expected;
    };
}

std::function<bool()> XTestInput::roundTripThrough (unsigned long window)
{
    if (!isAvailable() || window == 0)
        return []
        { return false; };

    auto& c = *connection;
    const auto probe = probeWindow();

    // A client that receives a selection request must answer it, if only to refuse; the request's
    // time comes back in the answer and tells the round trips apart.
    const auto atom = XInternAtom (c.display, "TRIMBEL_TEST_ROUND_TRIP", False);
    XEvent request {};
    request.xselectionrequest.type = SelectionRequest;
    request.xselectionrequest.owner = (Window) window;
    request.xselectionrequest.requestor = probe;
    request.xselectionrequest.selection = atom;
    request.xselectionrequest.target = atom;
    request.xselectionrequest.property = atom;
    // Each request gets a fresh time, starting at 1, so every answer maps back to one request.
    request.xselectionrequest.time = ++c.lastSelectionRequest;
    // With no event mask, the event goes to the client that created the window, which then has to
    // answer it.
    XSendEvent (c.display, (Window) window, False, NoEventMask, &request);
    XSync (c.display, False);

    const auto id = c.lastSelectionRequest;
    return [this, id]
    {
        readAnswers();
        return connection->answeredSelectionRequests.count (id) > 0;
    };
}

unsigned long XTestInput::probeWindow()
{
    auto& c = *connection;

    if (c.probe == 0)
    {
        // Never mapped: the window manager only reports what its frame would be.
        c.probe = XCreateSimpleWindow (c.display, c.root, 0, 0, 1, 1, 0, 0, 0);
        // PropertyChangeMask lets the window manager's write of _NET_FRAME_EXTENTS on the probe
        // reach readAnswers. SelectionNotify arrives without any mask.
        XSelectInput (c.display, c.probe, PropertyChangeMask);
    }

    return c.probe;
}

void XTestInput::wakeOwnerOf (unsigned long window)
{
    if (!isAvailable() || window == 0)
        return;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window) window;
    // A message type of this test's own, so the receiving client sees only an event to wake on.
    event.xclient.message_type = XInternAtom (connection->display, "TRIMBEL_TEST_WAKE", False);
    event.xclient.format = 32;

    // With no event mask, the event goes to the client that created the window.
    XSendEvent (connection->display, (Window) window, False, NoEventMask, &event);
    XSync (connection->display, False);
}
