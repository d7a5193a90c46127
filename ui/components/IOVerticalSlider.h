#pragma once

#include "ui/components/GestureSafeSlider.h"
#include "ui/components/MillisecondClock.h"

/** The vertical input or output gain slider: a white round thumb with soft shadows and no
    drawn track, over a 60 x 60 text box that shows the slider's name at rest and its value
    while used, swapping back 1.5 s after release (250 ms fade out, 250 ms fade in). A plain
    press puts the value at the mouse; Shift at the press gives a fine relative drag. */
class IOVerticalSlider : public GestureSafeSlider
{
public:
    /** Fixes the thumb radius and the track area so that mouse handling and drawing agree. */
    class IoInteractionLnf : public juce::LookAndFeel_V4
    {
    public:
        int getSliderThumbRadius (juce::Slider& slider) override;
        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;
    };

    /** Layout of a slider of a given size; every length in pixels. */
    struct Geometry
    {
        int textH = 0; // the text band at the bottom
        int aboveText = 0; // the height above the text band
        int thumbRadius = 0;
        int top = 0;
        int bottomMargin = 0;
        int trackH = 0;
        juce::Rectangle<int> track;
        juce::Rectangle<int> textBox;
    };

    static Geometry computeGeometry (int width, int height, int thumbSize);

    explicit IOVerticalSlider (const juce::String& labelName);
    ~IOVerticalSlider() override;

    /** Sets the size unit of the thumb and the track margins. */
    void setThumbSize (int newThumbSize);
    /** Advances the name/value swap to nowMs. */
    void tick (juce::uint32 nowMs);

    Geometry getGeometry() const { return computeGeometry (getWidth(), getHeight(), thumbSize); }
    /** The text the box shows now: the value text or the name. */
    juce::String getShownText();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;

    enum SwapState
    {
        idle = 0,
        inUse = 1,
        released = 2,
        fadingValueOut = 3,
        fadingNameIn = 4
    };

    static constexpr int holdMs = 1500;
    static constexpr int swapFadeMs = 250;
    static constexpr int textBoxSize = 60;

    IoInteractionLnf lnf;
    juce::String name;
    int thumbSize = 16;
    int normalDragPixels = 500;
    int fineDragPixels = 4000;
    bool showingValue = false;
    float labelAlpha = 1.0f;
    int swapState = idle;
    juce::uint32 swapStartMs = 0;
    juce::Font font;

    /** The time source of mouseUp. */
    MillisecondClock clock;

private:
    void showValueInUse();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IOVerticalSlider)
};
