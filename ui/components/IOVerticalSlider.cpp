/*
 * Draws and drives the vertical gain slider. computeGeometry splits the component into a track
 * above a text band, and the nested look-and-feel reports that same track and thumb radius to
 * juce::Slider, so mouse mapping matches the painted thumb. The mouse handlers choose snapping and
 * drag scale at the press and show the value text. mouseUp starts the swap timing, and the owner's
 * tick steps released, fadingValueOut, fadingNameIn and then idle.
 */
#include "ui/components/IOVerticalSlider.h"

#include "ui/components/AnimationMath.h"
#include "ui/fonts/FontMakers.h"
#include "ui/components/RemoveNegativeZeroSign.h"

// Other sliders using this look-and-feel get the stock radius.
int IOVerticalSlider::IoInteractionLnf::getSliderThumbRadius (juce::Slider& slider)
{
    if (auto* io = dynamic_cast<IOVerticalSlider*> (&slider))
        return io->getGeometry().thumbRadius;

    return juce::LookAndFeel_V4::getSliderThumbRadius (slider);
}

// Only sliderBounds is set; the text-box bounds stay empty, which matches NoTextBox.
juce::Slider::SliderLayout IOVerticalSlider::IoInteractionLnf::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;

    if (auto* io = dynamic_cast<IOVerticalSlider*> (&slider))
        layout.sliderBounds = io->getGeometry().track;
    else
        layout.sliderBounds = slider.getLocalBounds();

    return layout;
}

// Example: width 100, height 200, thumbSize 16 gives textH 60, aboveText 140, thumbRadius 14, top
// 14, bottomMargin 16, trackH 110, track (0, 14, 100, 110) and textBox (20, 124, 60, 60). Every
// jmin keeps lengths from going negative: a height below 60 gives aboveText 0 and trackH 0.
IOVerticalSlider::Geometry IOVerticalSlider::computeGeometry (int width, int height, int thumbSize)
{
    Geometry geo;
    geo.textH = juce::jmin (height, textBoxSize);
    geo.aboveText = height - geo.textH;
    // roundToInt rounds halves to even.
    geo.thumbRadius = juce::jmax (2, juce::roundToInt (0.75 * thumbSize) + 2);
    geo.top = juce::jmin (geo.aboveText, geo.thumbRadius);
    geo.bottomMargin = juce::jmin (geo.aboveText - geo.top, juce::jmax (geo.thumbRadius, thumbSize));
    geo.trackH = geo.aboveText - geo.top - geo.bottomMargin;
    geo.track = { 0, geo.top, width, geo.trackH };
    // The box is centred in the text band and then lifted by thumbSize.
    geo.textBox = { (width - textBoxSize) / 2, (geo.textH - textBoxSize) / 2 - thumbSize + geo.aboveText,
        textBoxSize, textBoxSize };
    return geo;
}

IOVerticalSlider::IOVerticalSlider (const juce::String& labelName)
    : name (labelName)
    , font (makeMontserratFont (18.0f))
{
    // lnf is a member, so the destructor must detach it before the member is destroyed.
    setLookAndFeel (&lnf);
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setWantsKeyboardFocus (false);
    setMouseDragSensitivity (normalDragPixels);
    // Repaints on every value change so the thumb and the shown value follow.
    onValueChange = [this]
    { repaint(); };
}

IOVerticalSlider::~IOVerticalSlider()
{
    // Closes any open drag while the look-and-feel is still attached.
    endDrag();
    setLookAndFeel (nullptr);
}

void IOVerticalSlider::setThumbSize (int newThumbSize)
{
    thumbSize = newThumbSize;
    // The slider caches its track from the look-and-feel's layout; refresh it.
    resized();
    repaint();
}

void IOVerticalSlider::tick (juce::uint32 nowMs)
{
    switch (swapState)
    {
        // The idle and inUse states fall to default and do nothing, so the value stays shown for
        // as long as the slider is held.
        case released:
            // Example timing: released at t, the value fades out from t+1500 to t+1750, and the
            // name fades in until t+2000.
            if (AnimationMath::elapsedMs (nowMs, swapStartMs) >= (juce::uint32) holdMs)
            {
                swapState = fadingValueOut;
                swapStartMs = nowMs;
            }
            break;

        case fadingValueOut:
        {
            const auto d = AnimationMath::progress (nowMs, swapStartMs, swapFadeMs);
            labelAlpha = 1.0f - d;

            if (d >= 1.0f)
            {
                // The text switches to the name only at zero opacity, so the swap is never seen.
                showingValue = false;
                swapState = fadingNameIn;
                swapStartMs = nowMs;
            }

            repaint();
            break;
        }

        case fadingNameIn:
        {
            const auto d = AnimationMath::progress (nowMs, swapStartMs, swapFadeMs);
            labelAlpha = d;
            repaint();

            if (d >= 1.0f)
                swapState = idle;

            break;
        }

        default:
            break;
    }
}

juce::String IOVerticalSlider::getShownText()
{
    return showingValue ? removeNegativeZeroSign (getTextFromValue (getValue())) : name;
}

void IOVerticalSlider::showValueInUse()
{
    showingValue = true;
    labelAlpha = 1.0f;
    swapState = inUse;
    repaint();
}

void IOVerticalSlider::mouseDown (const juce::MouseEvent& e)
{
    // Both choices are made at the press and kept for the whole drag: a plain press jumps to
    // the mouse and follows it, a Shift press drags finely relative to the press point.
    const auto fine = e.mods.isShiftDown();
    setSliderSnapsToMousePosition (!fine);
    setMouseDragSensitivity (juce::jmax (1, fine ? fineDragPixels : normalDragPixels));
    GestureSafeSlider::mouseDown (e);
    showValueInUse();
}

void IOVerticalSlider::mouseDrag (const juce::MouseEvent& e)
{
    const auto* parent = getParentComponent();

    // A disabled slider, or one inside a disabled parent, does not move but still shows its value.
    if (isEnabled() && (parent == nullptr || parent->isEnabled()))
        GestureSafeSlider::mouseDrag (e);

    showValueInUse();
}

void IOVerticalSlider::mouseUp (const juce::MouseEvent& e)
{
    GestureSafeSlider::mouseUp (e);
    // Snapping is restored to the default for the next plain press.
    setSliderSnapsToMousePosition (true);
    swapState = released;
    swapStartMs = clock.now();
}

bool IOVerticalSlider::hitTest (int x, int y)
{
    const auto geo = getGeometry();
    // Vertically the track is widened by thumbRadius at each end. In the example geometry that is
    // y from 0 to 137, so most of the text box lets clicks through.
    return x >= 0 && x < getWidth() && y >= geo.top - geo.thumbRadius && y < geo.top + geo.trackH + geo.thumbRadius;
}

void IOVerticalSlider::paint (juce::Graphics& g)
{
    const auto geo = getGeometry();
    const auto range = getRange();
    // p is the value's 0..1 position; an empty range puts the thumb at the bottom.
    const auto p = range.getEnd() > range.getStart()
                       ? (float) juce::jlimit (0.0, 1.0, (getValue() - range.getStart()) / range.getLength())
                       : 0.0f;

    const auto d = 1.5f * (float) thumbSize;
    const auto half = 0.75f * (float) thumbSize;
    const auto cx = (float) (getWidth() / 2);
    // p 0 puts the thumb centre at the bottom of the track, p 1 at its top.
    const auto centreY = (float) geo.top + (float) geo.trackH - p * (float) geo.trackH;
    const auto thumbTop = centreY - half;

    const auto sw = 1.35f * d;
    const auto sh = 0.45f * d;
    const auto sx = cx - 0.5f * sw;
    const auto cy = juce::roundToInt (centreY);

    {
        // The upper shadow is clipped above the thumb centre and fades upwards from a faint black
        // (alpha 13 of 255).
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (0, 0, getWidth(), cy);
        const juce::Rectangle<float> upper (sx, thumbTop - 0.8f * sh, sw, sh);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 13), sx, upper.getBottom(),
            juce::Colour (0x00000000), sx, upper.getY(), false));
        g.fillEllipse (upper);
    }

    {
        // The lower shadow is clipped below the centre and is darker (alpha 102 of 255), fading
        // downwards.
        juce::Graphics::ScopedSaveState save (g);
        g.reduceClipRegion (0, cy, getWidth(), getHeight() - cy);
        const juce::Rectangle<float> lower (sx, thumbTop + d - 0.2f * sh, sw, sh);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha ((juce::uint8) 102), sx, lower.getY(),
            juce::Colour (0x00000000), sx, lower.getBottom(), false));
        g.fillEllipse (lower);
    }

    // The thumb is drawn last, over both shadows.
    g.setColour (juce::Colours::white);
    g.fillEllipse (cx - half, centreY - half, d, d);

    g.setFont (font);
    g.setColour (juce::Colours::white.withAlpha (juce::jlimit (0.0f, 1.0f, labelAlpha)));
    g.drawText (getShownText(), geo.textBox, juce::Justification::centred, false);
}
