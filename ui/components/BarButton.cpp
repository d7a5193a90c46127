/*
 * A flat or filled toolbar button whose fill, text colour and optional outline follow a hover
 * amount that a timer fades between 0 and 1. Mouse enter, exit and press start a fade through
 * startHoverAnimation, and timerCallback advances it with the clock until it reaches its target,
 * then stops. Colours come from style flags, optional custom colours and two component properties:
 * menuHoverLock pins the hover at full, and a role of shortcut with role colours gives the accent
 * fill a lighter hover target. Right presses go to onRightClick instead of clicking.
 */
#include "ui/components/BarButton.h"

#include "ui/components/AnimationMath.h"

namespace
{
    const juce::Colour lightText { 0xFFF2F0E9 };
    const juce::Colour darkText { 0xFF1C1C1C };
    const juce::Colour flatFill { 0xFF4C4C4C };
    const juce::Colour flatTintStart { 0xFF383838 };
    const juce::Colour filledFill { 0xFF2D2D2D };
    const juce::Colour filledText { 0xFFFFFFFF };
    const juce::Colour accent { 0xFFD368AC };
    const juce::Colour lightAccent { 0xFFDC91C2 };
    const juce::Colour brightFillHoverTarget { 0xFFFFFFFF };
    const juce::Colour darkFillHoverTarget { 0xFF4C4C4C };

    // Above 0.65 perceived brightness a colour counts as bright; this picks black or white text
    // and outlines and the hover target of a filled button.
    bool isBright (juce::Colour c)
    {
        return c.getPerceivedBrightness() > 0.65f;
    }
} // namespace

BarButton::BarButton (const juce::String& buttonName, const juce::Font& textFont)
    : juce::Button (buttonName)
    , font (textFont)
{
}

BarButton::~BarButton()
{
    stopTimer();
}

// The arguments go clockwise from top-left; getButtonPath reorders them into addRoundedRectangle's
// top-left, top-right, bottom-left, bottom-right order.
void BarButton::setRoundedCorners (bool topLeft, bool topRight, bool bottomRight, bool bottomLeft)
{
    roundTopLeft = topLeft;
    roundTopRight = topRight;
    roundBottomRight = bottomRight;
    roundBottomLeft = bottomLeft;
    repaint();
}

void BarButton::setHoverOutlineVisible (bool shouldShow)
{
    showHoverOutline = shouldShow;
    repaint();
}

void BarButton::setAutoContrastText (bool shouldAutoContrast)
{
    autoContrastText = shouldAutoContrast;
    repaint();
}

void BarButton::setCustomColours (juce::Colour fillColour, juce::Colour textColour)
{
    customFillColour = fillColour;
    customTextColour = textColour;
    useCustomColours = true;
    repaint();
}

// Returns early so that setting an unchanged state does not repaint.
void BarButton::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    repaint();
}

// Reads a component property set from outside; an absent property counts as false.
bool BarButton::isMenuHoverLocked() const
{
    return (bool) getProperties().getWithDefault ("menuHoverLock", false);
}

// Restarts the fade from the current amount, so reversing halfway continues smoothly instead of
// jumping; while the menu hover lock is set every target becomes 1. The target is clamped to 0..1.
void BarButton::startHoverAnimation (float target)
{
    if (isMenuHoverLocked())
        target = 1.0f;

    hoverFrom = hoverAmount;
    hoverTo = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = clock.now();
    hoverAnimating = true;
    startTimer (hoverTimerIntervalMs);
}

// Stops any fade and snaps the hover to zero at once.
void BarButton::resetHover()
{
    stopTimer();
    hoverAnimating = false;
    hoverAmount = hoverFrom = hoverTo = 0.0f;
    repaint();
}

// Linear, not smoothstep: halfway through a fade from 0 to 1 gives 0.5. On reaching the end the
// amount is set exactly to the target and the timer stops.
void BarButton::advanceHover (juce::uint32 nowMs)
{
    if (!hoverAnimating)
        return;

    const auto t = AnimationMath::progress (nowMs, hoverStartMs, hoverFadeMs);
    hoverAmount = hoverFrom + (hoverTo - hoverFrom) * t;

    if (t >= 1.0f)
    {
        hoverAmount = hoverTo;
        hoverAnimating = false;
        stopTimer();
    }

    repaint();
}

void BarButton::timerCallback()
{
    // Stops the fade when the button is not on screen, leaving hoverAmount where it was; the next
    // startHoverAnimation continues from that value.
    if (!isShowing())
    {
        stopTimer();
        hoverAnimating = false;
        return;
    }

    advanceHover (clock.now());
}

juce::Path BarButton::getButtonPath (juce::Rectangle<float> bounds, float radius) const
{
    juce::Path path;

    // Falls back to a plain rectangle when the radius is zero or no corner is flagged.
    if (radius > 0.0f && (roundTopLeft || roundTopRight || roundBottomRight || roundBottomLeft))
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
            radius, radius, roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight);
    else
        path.addRectangle (bounds);

    return path;
}

bool BarButton::isShortcutAccentFill (juce::Colour fill) const
{
    // All three must hold: role colours on, a role property equal to shortcut in any letter case,
    // and a fill exactly equal to the accent colour.
    return useRoleColours
           && getProperties().getWithDefault ("role", juce::String()).toString().equalsIgnoreCase ("shortcut")
           && fill == accent;
}

// Priority: the shortcut accent lightens, other role-coloured buttons turn to accent, otherwise
// bright fills go white and dark fills go grey.
juce::Colour BarButton::getFilledHoverTarget (juce::Colour fill) const
{
    if (isShortcutAccentFill (fill))
        return lightAccent;

    if (useRoleColours)
        return accent;

    return isBright (fill) ? brightFillHoverTarget : darkFillHoverTarget;
}

// Filled buttons blend their fill towards the hover target by hoverAmount. Flat buttons without
// hover tint always use flatFill; with tint they blend from flatTintStart to flatFill, and a
// disabled button stays at flatTintStart.
juce::Colour BarButton::getCurrentFillColour() const
{
    if (filledStyle)
    {
        const auto fill = useCustomColours ? customFillColour : filledFill;
        return fill.interpolatedWith (getFilledHoverTarget (fill), juce::jlimit (0.0f, 1.0f, hoverAmount));
    }

    if (!hoverTintsBackground)
        return flatFill;

    const auto t = isEnabled() ? juce::jlimit (0.0f, 1.0f, hoverAmount) : 0.0f;
    return flatTintStart.interpolatedWith (flatFill, t);
}

// Filled: alwaysLightText wins, then auto-contrast against the current hover-blended fill (not for
// the shortcut accent), then custom or default text. Flat: light only when enabled and toggled,
// selected or alwaysLightText; otherwise dark.
juce::Colour BarButton::getCurrentTextColour() const
{
    if (filledStyle)
    {
        const auto fill = useCustomColours ? customFillColour : filledFill;

        if (alwaysLightText)
            return filledText;

        if (autoContrastText && !isShortcutAccentFill (fill))
            return isBright (getCurrentFillColour()) ? juce::Colours::black : juce::Colours::white;

        return useCustomColours ? customTextColour : filledText;
    }

    if (isEnabled() && (getToggleState() || selected || alwaysLightText))
        return lightText;

    return darkText;
}

void BarButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (getCurrentFillColour());
    g.fillPath (getButtonPath ({ 0.0f, 0.0f, w, h }, cornerRadius));

    g.setFont (font);
    g.setColour (getCurrentTextColour());
    // The text area is inset by textInset on both sides, with its width clamped at zero for very
    // narrow buttons.
    const juce::Rectangle<int> textArea (textInset, 0, juce::jmax (getWidth() - 2 * textInset, 0), getHeight());
    g.drawText (getButtonText(), textArea, juce::Justification (textJustification), true);

    // Only flat buttons that do not tint on hover and have the outline enabled draw it, with an
    // alpha equal to the hover amount.
    if (!filledStyle && !hoverTintsBackground && hoverAmount > 0.001f && showHoverOutline)
    {
        auto outline = autoContrastText && isBright (flatFill) ? juce::Colours::black : juce::Colours::white;
        outline = outline.withAlpha (juce::jlimit (0.0f, 1.0f, hoverAmount));

        g.setColour (outline);
        // The half-pixel inset keeps the 1 px stroke inside the bounds and on pixel centres; the
        // radius shrinks by 0.5 to match.
        g.strokePath (getButtonPath ({ 0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f) },
                          juce::jmax (cornerRadius - 0.5f, 0.0f)),
            juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void BarButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    startHoverAnimation (1.0f);
}

void BarButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);

    // While the menu hover lock is set, leaving the button keeps the hover at full.
    if (!isMenuHoverLocked())
        startHoverAnimation (0.0f);
}

void BarButton::mouseDown (const juce::MouseEvent& e)
{
    // Any press brings the hover to full. A right press calls onRightClick and marks its mouse-up
    // to be swallowed, so the base Button never sees that press and never clicks.
    startHoverAnimation (1.0f);

    if (e.mods.isRightButtonDown())
    {
        swallowNextMouseUp = true;

        if (onRightClick != nullptr)
            onRightClick (e);

        return;
    }

    swallowNextMouseUp = false;
    juce::Button::mouseDown (e);
}

void BarButton::mouseUp (const juce::MouseEvent& e)
{
    if (swallowNextMouseUp)
    {
        swallowNextMouseUp = false;
        return;
    }

    juce::Button::mouseUp (e);
}

void BarButton::internalClickCallback (const juce::ModifierKeys& modifiers)
{
    // Every press the framework delivers comes through here; setToggleState does not.
    const juce::WeakReference<juce::Component> alive (this);
    // deliveringUserClick is true only while the base class handles the click. A listener may
    // delete the button, so the weak reference guards the reset against writing to a destroyed
    // object.
    deliveringUserClick = true;
    juce::Button::internalClickCallback (modifiers);

    if (alive != nullptr)
        deliveringUserClick = false;
}

bool BarButton::keyPressed (const juce::KeyPress&)
{
    // Handles no keys, so the base Button never triggers from the keyboard here and the key passes
    // on to other components.
    return false;
}
