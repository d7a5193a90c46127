#include "ControlImagePainter.h"
#include "PaintTools.h"

namespace imagegen
{
    juce::Image paintKnobPointer()
    {
        // Drawn at 0.5 scale into the 80 x 80 knob box, so image pixels are twice the editor's.
        constexpr int size = 160;
        constexpr float centre = size * 0.5f;
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);

        const auto tipY = centre - geometry::pointerTipRadius * 2.0f;
        const auto baseY = centre - geometry::pointerBaseRadius * 2.0f;
        const auto halfWidth = geometry::pointerWidth;

        juce::Path triangle;
        triangle.addTriangle (centre, tipY, centre + halfWidth, baseY, centre - halfWidth, baseY);
        triangle = triangle.createPathWithRoundedCorners (2.0f);

        // A faint dark rim keeps the pointer crisp on the glossy knob top.
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        g.strokePath (triangle, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFFFDF6), centre, tipY,
            juce::Colour (0xFFE4E0D4), centre, baseY, false));
        g.fillPath (triangle);
        return image;
    }

    juce::Image paintWhiteKnob()
    {
        constexpr int size = 128;
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        g.setColour (juce::Colour (0xFFE6E7E8));
        g.fillEllipse (0.0f, 0.0f, (float) size, (float) size);

        constexpr float dotDiameter = 16.0f;
        constexpr float dotCentreY = size * 0.5f - 40.0f;
        g.setColour (juce::Colour (0xFF2D2D2D));
        g.fillEllipse (size * 0.5f - dotDiameter * 0.5f, dotCentreY - dotDiameter * 0.5f, dotDiameter, dotDiameter);
        return image;
    }

    juce::Image paintFootSwitchCap()
    {
        // Stretched into the 48 x 48 switch box; the cap itself matches the background's resting cap.
        constexpr int size = 96;
        constexpr float centre = size * 0.5f;
        const auto radius = geometry::footCapRadius * 2.0f;
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);

        // Pressed down, the cap sits lower in its collar: a tight contact shadow all round.
        g.setColour (juce::Colours::black.withAlpha (0.55f));
        g.fillEllipse (centre - radius - 2.5f, centre - radius - 1.5f, (radius + 2.5f) * 2.0f, (radius + 2.5f) * 2.0f);

        MetalStyle style;
        style.base = juce::Colour (0xFF9EA2A7);
        style.highlight = 0.28f;
        style.highlightAngle = -1.1f;
        style.domeShade = 0.38f;
        style.seed = 31;
        const auto metal = renderMetalDisc (radius, style);
        g.drawImageAt (metal, juce::roundToInt (centre - (float) metal.getWidth() * 0.5f),
            juce::roundToInt (centre - (float) metal.getHeight() * 0.5f));

        // The rim catches less light while the cap is down; the centre keeps a soft dimple.
        juce::ColourGradient rim (juce::Colours::transparentBlack, centre, centre,
            juce::Colours::black.withAlpha (0.35f), centre + radius, centre, true);
        rim.addColour (0.7, juce::Colours::transparentBlack);
        g.setGradientFill (rim);
        g.fillEllipse (centre - radius, centre - radius, radius * 2.0f, radius * 2.0f);

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (centre - radius + 0.5f, centre - radius + 0.5f, radius * 2.0f - 1.0f, radius * 2.0f - 1.0f, 1.2f);
        return image;
    }

    juce::Image paintLed()
    {
        // Drawn into the 64 x 64 LED box over the background's socket.
        constexpr int size = 128;
        constexpr float centre = size * 0.5f;
        const auto lens = geometry::ledLensRadius * 2.0f;
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);

        // Wide, soft halo that fades out well inside the square.
        juce::ColourGradient halo (juce::Colour (0xFFFFA424).withAlpha (0.55f), centre, centre,
            juce::Colour (0xFFFF7A10).withAlpha (0.0f), centre + centre - 2.0f, centre, true);
        halo.addColour (0.18, juce::Colour (0xFFFFB02E).withAlpha (0.42f));
        halo.addColour (0.4, juce::Colour (0xFFFF9418).withAlpha (0.16f));
        halo.addColour (0.7, juce::Colour (0xFFFF8010).withAlpha (0.04f));
        g.setGradientFill (halo);
        g.fillEllipse (0.0f, 0.0f, (float) size, (float) size);

        // The lit lens: hot yellow-white core to deep orange at the edge.
        juce::ColourGradient body (juce::Colour (0xFFFFF6C8), centre - lens * 0.15f, centre - lens * 0.2f,
            juce::Colour (0xFFF07A0C), centre + lens, centre, true);
        body.addColour (0.35, juce::Colour (0xFFFFD050));
        body.addColour (0.75, juce::Colour (0xFFFF9A1C));
        g.setGradientFill (body);
        g.fillEllipse (centre - lens, centre - lens, lens * 2.0f, lens * 2.0f);

        // Specular reflection of the dome.
        g.setColour (juce::Colours::white.withAlpha (0.75f));
        g.fillEllipse (centre - lens * 0.55f, centre - lens * 0.7f, lens * 0.6f, lens * 0.4f);
        return image;
    }
} // namespace imagegen
