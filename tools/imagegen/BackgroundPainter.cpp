/*
 * Paints the plug-in editor's static background into one ARGB image at twice the editor's 512 x
 * 528 layout size. All layout is given in editor units by the constants and the seat table at the
 * top, and each helper draws one part through a Graphics scaled by 2. paintBackground stacks the
 * layers back to front: page, page grain, slider wells and enclosure, enclosure grain, then top
 * bar, screws, knob scales, knob bodies, LED, foot switch and wordmark. Each Graphics lives in its
 * own block, so all drawing made through it comes before the next applyGrain call on the image.
 * Metal discs come from renderMetalDisc sized in image pixels and are placed by drawPixelImage.
 */
#include "BackgroundPainter.h"
#include "ControlImagePainter.h"

namespace imagegen
{
    namespace
    {
        // Everything below is laid out in editor pixels; the image is drawn at twice that size.
        constexpr float scale = 2.0f;
        // Multiplied by scale, 512 x 528 gives the 1024 x 1056 image that paintBackground
        // allocates.
        constexpr float editorWidth = 512.0f;
        constexpr float editorHeight = 528.0f;
        // The page gradient, the light pool and the bar's shadow all start at this y.
        constexpr float topBarHeight = 64.0f;

        const juce::Colour printWhite (0xFFF2F0E9);
        const juce::Colour pageTop (0xFF242427);
        const juce::Colour pageBottom (0xFF161618);

        // The enclosure spans x 112..400 and y 76..516, so it is centred on x 256 (112 + 288 / 2),
        // the same x the LED, foot switch and wordmark use.
        const juce::Rectangle<float> enclosure (112.0f, 76.0f, 288.0f, 440.0f);
        constexpr float enclosureCorner = 22.0f;

        // One entry per big knob: paintKnobScale reads every field, while paintKnobBody uses only
        // centre.
        struct KnobSeat
        {
            juce::Point<float> centre;
            const char* name;
            const char* minText;
            const char* maxText;
            // False prints the name 53 units above the centre and true prints it 51 below. In the
            // table only the lower knob sets it, so its name lands at y 283.
            bool nameBelow;
        };

        // Centres of the 80 x 80 knob boxes: (150, 112), (277, 112) and (215, 192).
        const KnobSeat knobSeats[] {
            { { 190.0f, 152.0f }, "SENSITIVITY", "0", "10", false },
            { { 317.0f, 152.0f }, "OUTPUT", "-16", "+16", false },
            { { 255.0f, 232.0f }, "DIVU", "0", "100", true },
        };

        const juce::Point<float> ledCentre (256.0f, 320.0f); // 64 x 64 box at (224, 288)
        const juce::Point<float> footSwitchCentre (256.0f, 384.0f); // 48 x 48 box at (232, 360)

        // Gain sliders (60 x 266) and their meters (8 x 176, top at y 176).
        const juce::Rectangle<float> sliderWells[] { { 38.0f, 162.0f, 60.0f, 266.0f }, { 414.0f, 162.0f, 60.0f, 266.0f } };
        // With meterHeight the scale runs from y 176 (top) to y 352 (bottom), inside wells that
        // reach from y 162 to 428.
        constexpr float meterTop = 176.0f;
        constexpr float meterHeight = 176.0f;
        // The scale covers plus and minus this many dB, so 0 dB sits at mid-meter: 176 + 0.5 * 176
        // = 264.
        constexpr float gainRangeDb = 30.0f;

        // Rotary range of the big knobs: the framework's default, 1.2 pi to 2.8 pi.
        constexpr float rotaryStart = juce::MathConstants<float>::pi * 1.2f;
        // The sweep is 1.6 pi. Under polar's convention 1.2 pi points lower left, 2 pi points
        // straight up and 2.8 pi points lower right.
        constexpr float rotaryEnd = juce::MathConstants<float>::pi * 2.8f;

        // Example: centre (190, 152), radius 51, angle 1.2 pi gives sin = -0.588 and cos = -0.809,
        // so the point is (160.0, 193.3), below and to the left.
        juce::Point<float> polar (juce::Point<float> centre, float radius, float angle)
        {
            // Angles are clockwise from straight up, as the knob pointer turns.
            return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
        }

        // Example: a 44-pixel-wide image becomes a 22-unit box, and the scale-2 transform maps it
        // back to 44 pixels.
        void drawPixelImage (juce::Graphics& g, const juce::Image& image, juce::Point<float> centre)
        {
            // Pixel images are made at image resolution; place them 1:1 under the editor-scale transform.
            const auto w = (float) image.getWidth() / scale;
            const auto h = (float) image.getHeight() / scale;
            g.drawImage (image, juce::Rectangle<float> (centre.x - w * 0.5f, centre.y - h * 0.5f, w, h));
        }

        void paintPage (juce::Graphics& g)
        {
            // The gradient starts at the bar's bottom edge, so everything above it fills with the
            // pageTop end colour, and it reaches pageBottom at the editor's bottom edge.
            g.setGradientFill (juce::ColourGradient (pageTop, 0.0f, topBarHeight, pageBottom, 0.0f, editorHeight, false));
            g.fillRect (0.0f, 0.0f, editorWidth, editorHeight);

            // Soft light pool behind the pedal.
            juce::ColourGradient pool (juce::Colours::white.withAlpha (0.045f), 256.0f, 260.0f,
                juce::Colours::white.withAlpha (0.0f), 256.0f + 300.0f, 260.0f, true);
            // The pool is radial, centred at (256, 260) with a 300-unit radius, fading from a
            // faint white to fully transparent.
            g.setGradientFill (pool);
            // Filled only below the bar, so the bar area keeps the plain page gradient until
            // paintTopBar covers it.
            g.fillRect (0.0f, topBarHeight, editorWidth, editorHeight - topBarHeight);
        }

        // The slot is 1.5 units larger than the button area. A faint light copy one unit lower
        // sits under the dark fill, so only a thin lip shows along the bottom edge.
        void paintButtonSlot (juce::Graphics& g, juce::Rectangle<float> area)
        {
            const auto slot = area.expanded (1.5f);
            g.setColour (juce::Colours::white.withAlpha (0.06f));
            g.fillRoundedRectangle (slot.translated (0.0f, 1.0f), 13.5f);
            g.setColour (juce::Colour (0xFF0F0F11));
            g.fillRoundedRectangle (slot, 13.5f);
        }

        void paintTopBar (juce::Graphics& g, const FontSet& fonts)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2E2E32), 0.0f, 0.0f,
                juce::Colour (0xFF1E1E21), 0.0f, topBarHeight, false));
            g.fillRect (0.0f, 0.0f, editorWidth, topBarHeight);

            // A half-unit light line along the top edge and a one-unit dark line in the bar's last
            // row (y 63..64) frame the bar.
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            g.fillRect (0.0f, 0.0f, editorWidth, 0.5f);
            g.setColour (juce::Colour (0xFF0B0B0C));
            g.fillRect (0.0f, topBarHeight - 1.0f, editorWidth, 1.0f);

            // The bar casts a short shadow onto the page.
            g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.45f), 0.0f, topBarHeight,
                juce::Colours::transparentBlack, 0.0f, topBarHeight + 10.0f, false));
            g.fillRect (0.0f, topBarHeight, editorWidth, 10.0f);

            // Recessed slots that the preset pill, the A/B pill and "+" sit in.
            paintButtonSlot (g, { 134.0f, 15.0f, 244.0f, 34.0f });
            // These two slots and the one at x 134 sit at y 15 with height 34, centring them in
            // the 64-unit bar.
            paintButtonSlot (g, { 386.0f, 15.0f, 68.0f, 34.0f });
            paintButtonSlot (g, { 462.0f, 15.0f, 34.0f, 34.0f });

            // Maker's mark in the brand area (the info panel's hit box covers x 16..144).
            const auto brandCentre = juce::Point<float> (75.0f, 32.0f);
            // Embossed text from the shared paint tools, centred on brandCentre.
            drawEmbossedText (g, "ZELMOR", makeFont (fonts.jostBlack, 24.0f, 0.06f), brandCentre, printWhite, 0.6f);
            g.setColour (juce::Colour (0xFFC8242E));
            // A small accent dash, 14 x 2, starting 40 units left of the mark's centre (x 35..49)
            // and 12 units below it (y 44).
            g.fillRoundedRectangle (brandCentre.x - 40.0f, brandCentre.y + 12.0f, 14.0f, 2.0f, 1.0f);
        }

        // labelsOnLeft puts the dB numbers on the well's outer side: left for the left well, right
        // for the right one.
        void paintSliderWell (juce::Graphics& g, juce::Rectangle<float> well, bool labelsOnLeft, const FontSet& fonts)
        {
            constexpr float corner = 14.0f;
            g.setColour (juce::Colours::white.withAlpha (0.07f));
            // Same trick as the button slots: a light copy one unit lower leaves a bright lower
            // lip under the dark well.
            g.fillRoundedRectangle (well.translated (0.0f, 1.0f), corner);
            g.setColour (juce::Colour (0xFF0E0E10));
            g.fillRoundedRectangle (well, corner);

            // Inner shadow along the top edge makes the well read as recessed.
            {
                // Restores the clip after the block, so the ticks and labels below are not clipped
                // to the well.
                juce::Graphics::ScopedSaveState save (g);
                juce::Path clip;
                clip.addRoundedRectangle (well, corner);
                g.reduceClipRegion (clip);
                g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.6f), 0.0f, well.getY(),
                    juce::Colours::transparentBlack, 0.0f, well.getY() + 14.0f, false));
                g.fillRect (well.withHeight (14.0f));
            }

            const auto meterCentreX = well.getCentreX();
            const auto labelFont = makeFont (fonts.medium, 7.5f, 0.02f);
            // Thirteen steps from +30 dB down to -30 dB in 5 dB steps; every third step (+30, +15,
            // 0, -15, -30) is major and labelled.
            for (int step = 0; step <= 12; ++step)
            {
                const auto db = gainRangeDb - (float) step * 5.0f;
                // Example: step 3 gives db 15, so y = 176 + (30 - 15) / 60 * 176 = 220.
                const auto y = meterTop + (gainRangeDb - db) / (2.0f * gainRangeDb) * meterHeight;
                const auto major = step % 3 == 0;
                const auto length = major ? 7.0f : 4.0f;
                g.setColour (juce::Colour (0xFF8C8C92).withAlpha (major ? 0.9f : 0.55f));
                // Ticks sit in pairs 16 units either side of the meter's centre line and grow
                // outward: 7 units for major steps, 4 for minor ones.
                g.fillRect (meterCentreX - 16.0f - length, y - 0.5f, length, 1.0f);
                g.fillRect (meterCentreX + 16.0f, y - 0.5f, length, 1.0f);

                if (major)
                {
                    // Positive values get an explicit "+". Zero is not above zero, so it prints as
                    // plain "0".
                    const auto text = db > 0.0f ? "+" + juce::String ((int) db) : juce::String ((int) db);
                    g.setColour (juce::Colour (0xFF8C8C92));
                    g.setFont (labelFont);
                    // The 23 x 10 boxes sit 3 units outside the well. The text is right-justified
                    // on the left side and left-justified on the right side, so it hugs the well.
                    const auto box = labelsOnLeft ? juce::Rectangle<float> (well.getX() - 26.0f, y - 5.0f, 23.0f, 10.0f)
                                                  : juce::Rectangle<float> (well.getRight() + 3.0f, y - 5.0f, 23.0f, 10.0f);
                    g.drawText (text, box, labelsOnLeft ? juce::Justification::centredRight : juce::Justification::centredLeft, false);
                }
            }
        }

        // Shared by paintEnclosure and by the grain pass in paintBackground, so the texture covers
        // exactly the painted body once scaled to image pixels.
        juce::Path enclosurePath()
        {
            juce::Path p;
            p.addRoundedRectangle (enclosure, enclosureCorner);
            return p;
        }

        void paintEnclosure (juce::Graphics& g)
        {
            const auto body = enclosurePath();
            // The shadow is drawn before the body fill, 7 units lower, so only the part outside
            // the body stays visible.
            juce::DropShadow (juce::Colours::black.withAlpha (0.75f), 18, { 0, 7 }).drawForPath (g, body);

            juce::ColourGradient paint (juce::Colour (0xFFCF3039), 0.0f, enclosure.getY(),
                juce::Colour (0xFF8A1620), 0.0f, enclosure.getBottom(), false);
            // An extra stop at 45 % keeps the colour change from top to bottom from being linear.
            paint.addColour (0.45, juce::Colour (0xFFB5222C));
            g.setGradientFill (paint);
            g.fillPath (body);

            // Broad glossy sheen across the powder coat.
            {
                juce::Graphics::ScopedSaveState save (g);
                // The sheen is clipped to the rounded body, because the plain rectangle fill would
                // otherwise paint its corners.
                g.reduceClipRegion (body);
                juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.0f), enclosure.getX(), 0.0f,
                    juce::Colours::white.withAlpha (0.0f), enclosure.getRight(), 0.0f, false);
                // Transparent at both ends, the sheen peaks at 28 % across (x about 193) and is
                // gone again by 42 % (x about 233), making a narrow vertical band.
                sheen.addColour (0.28, juce::Colours::white.withAlpha (0.07f));
                sheen.addColour (0.42, juce::Colours::white.withAlpha (0.0f));
                g.setGradientFill (sheen);
                g.fillRect (enclosure);
            }

            // Rolled edge: light along the top, dark along the bottom.
            const auto rim = enclosure.reduced (1.0f);
            juce::Path rimPath;
            rimPath.addRoundedRectangle (rim, enclosureCorner - 1.0f);
            // The light stroke fades out within 60 units of the top, and the dark stroke below
            // only builds up over the bottom 80 units. Together they shade the rim like a rolled
            // edge.
            juce::ColourGradient edge (juce::Colours::white.withAlpha (0.45f), 0.0f, rim.getY(),
                juce::Colours::white.withAlpha (0.0f), 0.0f, rim.getY() + 60.0f, false);
            g.setGradientFill (edge);
            g.strokePath (rimPath, juce::PathStrokeType (1.4f));
            juce::ColourGradient lower (juce::Colours::black.withAlpha (0.0f), 0.0f, rim.getBottom() - 80.0f,
                juce::Colours::black.withAlpha (0.55f), 0.0f, rim.getBottom(), false);
            g.setGradientFill (lower);
            g.strokePath (rimPath, juce::PathStrokeType (2.0f));
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            // A one-unit dark outline on the unreduced body path separates the enclosure from its
            // shadow.
            g.strokePath (body, juce::PathStrokeType (1.0f));

            // Printed border line.
            juce::Path border;
            // Inset by 9 units with the corner reduced by 8 (to 14), so the printed line runs
            // nearly parallel to the body's curved edge.
            border.addRoundedRectangle (enclosure.reduced (9.0f), enclosureCorner - 8.0f);
            g.setColour (printWhite.withAlpha (0.28f));
            g.strokePath (border, juce::PathStrokeType (0.9f));
        }

        void paintKnobScale (juce::Graphics& g, const KnobSeat& seat, const FontSet& fonts)
        {
            constexpr int ticks = 11;
            for (int i = 0; i < ticks; ++i)
            {
                // Eleven ticks 0.16 pi apart: i = 0 at 1.2 pi, i = 5 at 2 pi (straight up) and i =
                // 10 at 2.8 pi.
                const auto angle = rotaryStart + (rotaryEnd - rotaryStart) * (float) i / (float) (ticks - 1);
                // ticks / 2 is 5, so the major ticks are the two ends and the centre one. They
                // start further in (39.5) and end further out (45.5) than minor ticks.
                const auto major = i == 0 || i == ticks / 2 || i == ticks - 1;
                const auto inner = polar (seat.centre, major ? 39.5f : 40.5f, angle);
                const auto outer = polar (seat.centre, major ? 45.5f : 44.0f, angle);
                g.setColour (printWhite.withAlpha (major ? 0.95f : 0.75f));
                g.drawLine ({ inner, outer }, major ? 1.6f : 1.1f);
            }

            const auto numberFont = makeFont (fonts.bold, 7.0f, 0.02f);
            g.setFont (numberFont);
            g.setColour (printWhite.withAlpha (0.85f));
            // The min and max labels sit 51 units out along the first and last tick directions,
            // centred in 30 x 10 boxes.
            const auto minAt = polar (seat.centre, 51.0f, rotaryStart);
            const auto maxAt = polar (seat.centre, 51.0f, rotaryEnd);
            g.drawText (seat.minText, juce::Rectangle<float> (30.0f, 10.0f).withCentre (minAt), juce::Justification::centred, false);
            g.drawText (seat.maxText, juce::Rectangle<float> (30.0f, 10.0f).withCentre (maxAt), juce::Justification::centred, false);

            const auto nameY = seat.nameBelow ? seat.centre.y + 51.0f : seat.centre.y - 53.0f;
            const auto nameFont = makeFont (fonts.bold, 10.5f, 0.16f);
            // The name is filled as a text path centred on the knob's x, rather than drawn with
            // drawText.
            const auto path = textPath (seat.name, nameFont, { seat.centre.x, nameY });
            g.setColour (printWhite);
            g.fillPath (path);
        }

        void paintKnobBody (juce::Graphics& g, juce::Point<float> c)
        {
            using namespace geometry;
            const auto bodyBounds = juce::Rectangle<float> (knobBodyRadius * 2.0f, knobBodyRadius * 2.0f).withCentre (c);
            juce::Path body;
            body.addEllipse (bodyBounds);

            // Two stacked shadows: a wide soft one 5 units down and a tight one 1 unit down under
            // the rim.
            juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 9, { 0, 5 }).drawForPath (g, body);
            juce::DropShadow (juce::Colours::black.withAlpha (0.5f), 3, { 0, 1 }).drawForPath (g, body);

            // Skirt with knurled grip.
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF222225), c.x, bodyBounds.getY(),
                juce::Colour (0xFF060607), c.x, bodyBounds.getBottom(), false));
            g.fillPath (body);

            constexpr int ridges = 84;
            for (int i = 0; i < ridges; ++i)
            {
                // 84 radial ridges, one every 2 pi / 84, each running from just outside the cap to
                // just inside the body's edge.
                const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) ridges;
                // Ridges facing the light (upper left) catch more of it.
                const auto facing = 0.5f + 0.5f * std::cos (angle + 0.6f);
                // facing is 1 at angle -0.6 (up and to the left under polar's convention), so
                // alpha ranges from 0.03 to 0.16. Example: the ridge at angle 0 has cos 0.6 =
                // 0.825, facing 0.91 and alpha about 0.15.
                g.setColour (juce::Colours::white.withAlpha (0.03f + 0.13f * facing));
                g.drawLine ({ polar (c, knobCapRadius + 0.8f, angle), polar (c, knobBodyRadius - 0.6f, angle) }, 0.7f);
            }

            juce::Path rim;
            rim.addEllipse (bodyBounds.reduced (0.4f));
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.3f), c.x, bodyBounds.getY(),
                juce::Colours::white.withAlpha (0.0f), c.x, c.y + 10.0f, false));
            g.strokePath (rim, juce::PathStrokeType (0.8f));

            // Raised cap with a soft top-left reflection.
            const auto capBounds = juce::Rectangle<float> (knobCapRadius * 2.0f, knobCapRadius * 2.0f).withCentre (c);
            g.setColour (juce::Colours::black.withAlpha (0.85f));
            // A dark ring one unit wider than the cap sits under it and separates the cap from the
            // ridges.
            g.fillEllipse (capBounds.expanded (1.0f));
            juce::ColourGradient cap (juce::Colour (0xFF38383C), c.x - 10.0f, c.y - 14.0f,
                juce::Colour (0xFF0C0C0D), c.x + knobCapRadius, c.y + knobCapRadius, true);
            cap.addColour (0.5, juce::Colour (0xFF1B1B1D));
            g.setGradientFill (cap);
            g.fillEllipse (capBounds);

            juce::ColourGradient gloss (juce::Colours::white.withAlpha (0.14f), c.x, capBounds.getY(),
                juce::Colours::white.withAlpha (0.0f), c.x, c.y, false);
            g.setGradientFill (gloss);
            // The gloss ellipse is 3 units inside the cap and just under half its height tall, so
            // the highlight covers only the upper part of the cap.
            g.fillEllipse (capBounds.reduced (3.0f).withHeight (knobCapRadius * 0.95f));

            juce::Path capRim;
            capRim.addEllipse (capBounds.reduced (0.5f));
            g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.22f), c.x, capBounds.getY(),
                juce::Colours::white.withAlpha (0.0f), c.x, c.y, false));
            g.strokePath (capRim, juce::PathStrokeType (0.8f));
        }

        void paintLedSocket (juce::Graphics& g)
        {
            const auto c = ledCentre;
            juce::Path seat;
            seat.addEllipse (juce::Rectangle<float> (22.0f, 22.0f).withCentre (c));
            // The shadow uses a 22-unit seat, and the chrome disc (11 editor units, given in image
            // pixels) is painted over it.
            juce::DropShadow (juce::Colours::black.withAlpha (0.6f), 4, { 0, 2 }).drawForPath (g, seat);

            MetalStyle chrome;
            chrome.base = juce::Colour (0xFFC9CDD2);
            chrome.highlight = 0.45f;
            chrome.domeShade = 0.1f;
            chrome.seed = 11;
            drawPixelImage (g, renderMetalDisc (11.0f * scale, chrome), c);

            const auto lens = geometry::ledLensRadius;
            g.setColour (juce::Colour (0xFF141010));
            // A dark ring 1.2 units wider than the lens sits between the chrome and the glass. The
            // small white ellipse drawn last, up and to the left, is the reflection.
            g.fillEllipse (juce::Rectangle<float> ((lens + 1.2f) * 2.0f, (lens + 1.2f) * 2.0f).withCentre (c));
            juce::ColourGradient glass (juce::Colour (0xFF6A2410), c.x - 1.5f, c.y - 2.0f,
                juce::Colour (0xFF260A04), c.x + lens, c.y + lens, true);
            g.setGradientFill (glass);
            g.fillEllipse (juce::Rectangle<float> (lens * 2.0f, lens * 2.0f).withCentre (c));
            g.setColour (juce::Colours::white.withAlpha (0.35f));
            g.fillEllipse (c.x - lens * 0.55f, c.y - lens * 0.7f, lens * 0.6f, lens * 0.4f);
        }

        void paintFootSwitch (juce::Graphics& g)
        {
            const auto c = footSwitchCentre;

            // Hex nut with flats left and right; faces shaded by a light from the upper left.
            juce::Path nut;
            constexpr float nutRadius = 23.0f;
            // Vertices lie at multiples of pi / 3 from straight up, so i = 0 and i = 3 sit at the
            // top and bottom, which leaves the flats on the left and right.
            for (int i = 0; i < 6; ++i)
            {
                const auto p = polar (c, nutRadius, juce::MathConstants<float>::pi / 3.0f * (float) i);
                // The conditional starts the sub-path at the first vertex and adds a line for each
                // of the others.
                i == 0 ? nut.startNewSubPath (p) : nut.lineTo (p);
            }
            nut.closeSubPath();
            nut = nut.createPathWithRoundedCorners (2.0f);
            juce::DropShadow (juce::Colours::black.withAlpha (0.8f), 8, { 0, 4 }).drawForPath (g, nut);

            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFE4E6E9), c.x - 16.0f, c.y - 20.0f,
                juce::Colour (0xFF5C6066), c.x + 16.0f, c.y + 22.0f, false));
            g.fillPath (nut);
            for (int i = 0; i < 6; ++i)
            {
                // Chamfered face edges.
                const auto a = juce::MathConstants<float>::pi / 3.0f * (float) i;
                // The face between vertices a and a + pi / 3 is shaded by its midpoint angle.
                // Example: i = 0 gives cos (pi / 6 + 0.7) of about 0.34, so facing is 0.67 and the
                // face gets a white line at about 0.17 alpha. i = 3 gives 0.33, so it gets a black
                // line at about 0.23.
                const auto facing = 0.5f + 0.5f * std::cos (a + juce::MathConstants<float>::pi / 6.0f + 0.7f);
                g.setColour (facing > 0.5f ? juce::Colours::white.withAlpha (0.25f * facing) : juce::Colours::black.withAlpha (0.35f * (1.0f - facing)));
                g.drawLine ({ polar (c, nutRadius - 1.0f, a), polar (c, nutRadius - 1.0f, a + juce::MathConstants<float>::pi / 3.0f) }, 1.2f);
            }
            g.setColour (juce::Colours::black.withAlpha (0.55f));
            g.strokePath (nut, juce::PathStrokeType (0.7f));

            // Threaded collar and washer.
            MetalStyle washer;
            washer.base = juce::Colour (0xFFAEB2B7);
            washer.highlight = 0.4f;
            washer.domeShade = 0.05f;
            washer.rings = 0.12f;
            washer.seed = 21;
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            // A dark disc 0.8 units lower shadows the washer, which is drawn on top at 19.5 units.
            g.fillEllipse (juce::Rectangle<float> (40.0f, 40.0f).withCentre (c.translated (0.0f, 0.8f)));
            drawPixelImage (g, renderMetalDisc (19.5f * scale, washer), c);

            // Gap around the cap, then the cap at rest.
            g.setColour (juce::Colour (0xFF101114));
            // A 34-unit dark gap, then a 31-unit shadow 1.5 units lower, so the cap seems to stand
            // off the washer.
            g.fillEllipse (juce::Rectangle<float> (34.0f, 34.0f).withCentre (c));
            g.setColour (juce::Colours::black.withAlpha (0.5f));
            g.fillEllipse (juce::Rectangle<float> (31.0f, 31.0f).withCentre (c.translated (0.0f, 1.5f)));

            MetalStyle cap;
            cap.base = juce::Colour (0xFFC2C6CB);
            cap.highlight = 0.4f;
            cap.highlightAngle = -1.1f;
            cap.domeShade = 0.3f;
            cap.seed = 31;
            drawPixelImage (g, renderMetalDisc (geometry::footCapRadius * scale, cap), c);

            juce::ColourGradient dome (juce::Colours::white.withAlpha (0.35f), c.x - 5.0f, c.y - 7.0f,
                juce::Colours::white.withAlpha (0.0f), c.x + 6.0f, c.y + 6.0f, true);
            g.setGradientFill (dome);
            // The dome highlight covers the cap's full radius, and its radial gradient centred up
            // and to the left fades out before the lower right.
            g.fillEllipse (juce::Rectangle<float> (geometry::footCapRadius * 2.0f, geometry::footCapRadius * 2.0f).withCentre (c));
        }

        void paintScrew (juce::Graphics& g, juce::Point<float> c, float turn)
        {
            juce::Path head;
            head.addEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (c));
            juce::DropShadow (juce::Colours::black.withAlpha (0.5f), 3, { 0, 1 }).drawForPath (g, head);

            MetalStyle steel;
            steel.base = juce::Colour (0xFF9FA3A8);
            steel.highlight = 0.5f;
            steel.domeShade = 0.35f;
            // The seed comes from position, giving the four corners 1012, 2762, 1414 and 3164, so
            // each screw's disc gets a different seed.
            steel.seed = (juce::uint32) (c.x * 7.0f + c.y);
            drawPixelImage (g, renderMetalDisc (4.5f * scale, steel), c);

            // Two slots at turn and turn + pi / 2 form a cross, each 5.6 units across the 9-unit
            // head.
            g.setColour (juce::Colour (0xFF2A2C30));
            for (auto a : { turn, turn + juce::MathConstants<float>::halfPi })
                g.drawLine ({ polar (c, 2.8f, a), polar (c, 2.8f, a + juce::MathConstants<float>::pi) }, 1.1f);
        }

        void paintWordmark (juce::Graphics& g, const FontSet& fonts)
        {
            const auto centre = juce::Point<float> (256.0f, 452.0f);
            const auto word = textPath ("TRIMBEL", makeFont (fonts.jostBlack, 40.0f, 0.07f), centre);
            g.setColour (juce::Colours::black.withAlpha (0.3f));
            // The shadow copy is filled first, 1.2 units lower, then the light copy covers all of
            // it except a thin lower edge.
            g.fillPath (word, juce::AffineTransform::translation (0.0f, 1.2f));
            g.setColour (printWhite);
            g.fillPath (word);

            const auto subtitle = textPath ("STUDIO  DYNAMICS", makeFont (fonts.bold, 7.5f, 0.42f), { 256.0f, 478.0f });
            const auto subtitleBounds = subtitle.getBounds();
            g.setColour (printWhite.withAlpha (0.85f));
            g.fillPath (subtitle);
            // Two 22-unit rules flank the subtitle, 8 units clear of its measured bounds on each
            // side, at its line height.
            g.fillRect (subtitleBounds.getX() - 30.0f, 477.5f, 22.0f, 0.9f);
            g.fillRect (subtitleBounds.getRight() + 8.0f, 477.5f, 22.0f, 0.9f);
        }
    } // namespace

    juce::Image paintBackground (const FontSet& fonts)
    {
        // Created transparent (last argument true); paintPage then covers all of it.
        juce::Image image (juce::Image::ARGB, (int) (editorWidth * scale), (int) (editorHeight * scale), true);
        {
            juce::Graphics g (image);
            // Every helper works in editor units; this transform is what doubles them to image
            // pixels.
            g.addTransform (juce::AffineTransform::scale (scale));
            paintPage (g);
        }

        // Fine grain on the page keeps large dark areas from banding.
        {
            juce::Path page;
            // applyGrain gets no transform, so the page rectangle is given directly in image
            // pixels (1024 x 1056).
            page.addRectangle (0.0f, 0.0f, editorWidth * scale, editorHeight * scale);
            applyGrain (image, page, 0.012f, 3);
        }

        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            paintSliderWell (g, sliderWells[0], true, fonts);
            paintSliderWell (g, sliderWells[1], false, fonts);
            paintEnclosure (g);
        }

        // Powder-coat texture on the enclosure only.
        {
            auto body = enclosurePath();
            // The enclosure path is in editor units, so it is scaled here to match the image
            // pixels that applyGrain works on.
            body.applyTransform (juce::AffineTransform::scale (scale));
            applyGrain (image, body, 0.03f, 5);
        }

        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            paintTopBar (g, fonts);

            // The screws sit 19 units in from each enclosure corner, inside the printed border
            // that is 9 units in.
            const auto inset = 19.0f;
            paintScrew (g, { enclosure.getX() + inset, enclosure.getY() + inset }, 0.3f);
            paintScrew (g, { enclosure.getRight() - inset, enclosure.getY() + inset }, 1.1f);
            paintScrew (g, { enclosure.getX() + inset, enclosure.getBottom() - inset }, 0.7f);
            paintScrew (g, { enclosure.getRight() - inset, enclosure.getBottom() - inset }, 0.1f);

            // All scales are drawn before any body, so where a scale reaches a neighbouring knob
            // it goes under that knob's body and shadow.
            for (const auto& seat : knobSeats)
                paintKnobScale (g, seat, fonts);
            for (const auto& seat : knobSeats)
                paintKnobBody (g, seat.centre);

            // The LED, foot switch and wordmark go last, over the enclosure grain, so the grain
            // never textures them.
            paintLedSocket (g);
            paintFootSwitch (g);
            paintWordmark (g, fonts);
        }

        return image;
    }
} // namespace imagegen
