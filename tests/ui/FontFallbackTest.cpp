// Characters the embedded fonts lack are drawn with an installed font that has them, while text
// the embedded fonts cover is drawn exactly as the embedded font alone draws it.

#include "ui/components/BarButton.h"
#include "ui/fonts/FallbackTypeface.h"
#include "ui/fonts/FontDataCheck.h"
#include "ui/fonts/FontMakers.h"
#include "ui/fonts/FontVerticalMetrics.h"
#include "ui/fonts/GlyphCoverage.h"
#include "ui/fonts/SystemFallbackTypefaces.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace
{
    // The software renderer caches glyph images by font name, style and height, not by
    // typeface; clearing it makes every render below draw its glyphs afresh.
    juce::Image renderText (const juce::Font& font, const juce::String& text, int width = 480, int height = 40)
    {
        juce::RenderingHelpers::SoftwareRendererSavedState::clearGlyphCache();
        // A cleared ARGB image starts fully transparent, so any pixel with alpha is ink from the
        // text.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        // Draws a single line, centred vertically and left-aligned, with no ellipsis when the text
        // overflows.
        g.drawText (text, 0, 0, width, height, juce::Justification::centredLeft, false);
        return image;
    }

    juce::Image renderComponent (juce::Component& component)
    {
        juce::RenderingHelpers::SoftwareRendererSavedState::clearGlyphCache();
        // The snapshot includes child components and is taken at scale 1, so pixel counts compare
        // like for like.
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        // Images of different sizes count as differing in every pixel plus one, so a size mismatch
        // never passes as equal or as a small difference.
        if (a.getBounds() != b.getBounds())
            return a.getWidth() * a.getHeight() + 1;

        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
        return count;
    }

    bool hasInk (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return true;
        return false;
    }

    /** The text with every letter replaced by its first letter: what one repeated box looks like
        in the same layout. */
    juce::String firstLetterRepeated (const juce::String& text)
    {
        juce::String result;
        // For empty text the loop never runs and the result stays empty.
        const auto first = text[0];
        for (auto p = text.getCharPointer(); !p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            // Whitespace is kept in place, so word breaks and spacing stay as in the original.
            result += juce::CharacterFunctions::isWhitespace (c) ? c : first;
        }
        return result;
    }

    bool anyFallbackHas (juce::juce_wchar c)
    {
        // True as soon as any listed fallback face has a glyph for c.
        for (const auto& face : getSystemFallbackTypefaces (false))
            if (typefaceHasGlyph (*face, c))
                return true;
        return false;
    }

    juce::Font mediumRegular17() { return makeMontserratFont (17.0f); }
    juce::Font mediumFallback17() { return makeMontserratFontWithFallback (17.0f); }
    juce::Font bold18() { return makeMontserratBoldFont (18.0f); }

    struct ScriptCase
    {
        const char* script;
        const char* utf8Name;
        // Hebrew and Armenian fallbacks are installed by the test command; CJK fonts are not.
        bool fontRequired;
    };

    // Each case gives a script label, its sample text as UTF-8 bytes, and whether a missing font
    // fails the test or skips it.
    const ScriptCase scripts[] {
        { "Hebrew", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d", true },
        { "Armenian", "\xd4\xb2\xd5\xa1\xd6\x80\xd5\xa5\xd6\x82 \xd5\x81\xd5\xa5\xd5\xa6", true },
        { "CJK", "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96\xe7\x95\x8c", false },
    };

    class FallbackScript : public ::testing::TestWithParam<ScriptCase>
    {
    protected:
        juce::String name() const { return juce::String::fromUTF8 (GetParam().utf8Name); }

        // Runs before every test in the suite and checks each non-space character. A required
        // script that no installed font covers fails with an install hint; other scripts skip.
        void SetUp() override
        {
            const auto text = name();
            for (auto p = text.getCharPointer(); !p.isEmpty();)
            {
                const auto c = p.getAndAdvance();
                if (juce::CharacterFunctions::isWhitespace (c) || anyFallbackHas (c))
                    continue;
                if (GetParam().fontRequired)
                    FAIL() << "no installed font has U+" << juce::String::toHexString ((int) c) << " (" << GetParam().script
                           << "); tools/install-deps.sh installs fonts-dejavu-core";
                // Reached only for scripts that are not required, because FAIL returns from SetUp
                // before this line.
                GTEST_SKIP() << "no " << GetParam().script << " font is installed";
            }
        }
    };

    TEST_P (FallbackScript, EmbeddedFontsLackTheLettersAndEveryMakerDrawsEachLetterWithItsOwnShape)
    {
        // The makers cover regular, fallback and bold at two heights, and each must return a
        // FallbackTypeface around its embedded face.
        for (auto* maker : { &mediumRegular17, &mediumFallback17, &bold18 })
        {
            const auto font = maker();
            auto* typeface = dynamic_cast<FallbackTypeface*> (font.getTypefacePtr().get());
            ASSERT_NE (typeface, nullptr);

            // FreeType draws a character no face has as a box; GDI draws nothing.
            const auto box = renderText (font, juce::String::charToString (0xFFFE));
            const auto boxVisible = hasInk (box);

            std::vector<juce::Image> letters;
            std::set<juce::juce_wchar> seen;
            const auto text = name();

            for (auto p = text.getCharPointer(); !p.isEmpty();)
            {
                const auto c = p.getAndAdvance();
                // insert reports false for a repeated letter, so each distinct letter is checked
                // only once.
                if (juce::CharacterFunctions::isWhitespace (c) || !seen.insert (c).second)
                    continue;

                // The main embedded face must lack the glyph, so any ink below can only come from
                // a fallback.
                EXPECT_FALSE (typefaceHasGlyph (*typeface->getMainFace(), c)) << "U+" << juce::String::toHexString ((int) c);

                const auto letter = renderText (font, juce::String::charToString (c));
                EXPECT_TRUE (hasInk (letter));
                // When the platform draws nothing for a missing glyph, the box image is blank, so
                // the comparison would add nothing to hasInk and is skipped.
                if (boxVisible)
                {
                    EXPECT_GT (differingPixels (letter, box), 0) << "U+" << juce::String::toHexString ((int) c) << " is drawn as a box";
                }

                // Each letter must differ from every earlier letter; identical images would mean
                // every letter was drawn as the same substitute shape.
                for (size_t i = 0; i < letters.size(); ++i)
                    EXPECT_GT (differingPixels (letter, letters[i]), 0) << "U+" << juce::String::toHexString ((int) c) << " looks like an earlier letter";
                letters.push_back (letter);
            }
        }
    }

    enum class Widget
    {
        presetDisplay,
        nameField,
        dialogLabel
    };

    // Builds a 300 by 32 component of the chosen kind that shows the text in an embedded font at
    // 16 or 17 pixels.
    std::unique_ptr<juce::Component> makeWidget (Widget widget, const juce::String& text)
    {
        switch (widget)
        {
            case Widget::presetDisplay:
            {
                auto button = std::make_unique<BarButton> (text, makeMontserratFont (17.0f));
                button->setButtonText (text);
                button->setSize (300, 32);
                return button;
            }
            case Widget::nameField:
            {
                auto editor = std::make_unique<juce::TextEditor>();
                editor->setFont (makeMontserratFont (16.0f));
                editor->setText (text, false);
                editor->setSize (300, 32);
                return editor;
            }
            case Widget::dialogLabel:
            {
                auto label = std::make_unique<juce::Label> ("message", text);
                label->setFont (makeMontserratFont (16.0f));
                label->setSize (300, 32);
                return label;
            }
        }
        // Reached only for a value outside the enum.
        return nullptr;
    }

    TEST_P (FallbackScript, WidgetsShowingUserTextDrawTheNameNotARepeatedBox)
    {
        const auto text = name();
        for (auto widget : { Widget::presetDisplay, Widget::nameField, Widget::dialogLabel })
        {
            auto withName = makeWidget (widget, text);
            auto withOneLetter = makeWidget (widget, firstLetterRepeated (text));
            // Text made of the first letter repeated has the same layout. More than 20 differing
            // pixels means the widget drew distinct letters rather than one shape over and over.
            EXPECT_GT (differingPixels (renderComponent (*withName), renderComponent (*withOneLetter)), 20)
                << GetParam().script << " in widget " << (int) widget;
        }
    }

    // Failure messages print only the script label, not the raw bytes of the case.
    void PrintTo (const ScriptCase& c, std::ostream* os) { *os << c.script; }

    // Test names end in the script label, for example
    // Fonts/FallbackScript.WidgetsShowingUserTextDrawTheNameNotARepeatedBox/Hebrew.
    std::string scriptName (const ::testing::TestParamInfo<ScriptCase>& param) { return param.param.script; }

    INSTANTIATE_TEST_SUITE_P (Fonts, FallbackScript, ::testing::ValuesIn (scripts), scriptName);

    // ---- Text the embedded fonts cover looks exactly as before --------------------------------------

    struct LatinCase
    {
        // The maker under test, the height to request, and the embedded file bytes from which the
        // same face is also built directly for comparison.
        juce::Font (*maker) (float);
        float height;
        const char* fontData;
        int fontSize;
    };

    class LatinText : public ::testing::TestWithParam<LatinCase>
    {
    };

    TEST_P (LatinText, RendersPixelIdenticalToTheEmbeddedFontAlone)
    {
#if JUCE_WINDOWS
        GTEST_SKIP() << "the Windows build sizes the embedded faces by their portable metrics, larger than GDI "
                        "alone draws them; the render test compares its text with Linux instead";
#endif
        const auto& c = GetParam();
        // The reference face is built straight from the file bytes, with no fallback wrapper
        // around it.
        const auto plainFace = createTypefaceFromFontData (c.fontData, (size_t) c.fontSize);
        ASSERT_NE (plainFace, nullptr);
        const auto plainFont = juce::Font (plainFace).withHeight (c.height);
        const auto makerFont = c.maker (c.height);

        for (auto* utf8 : { "User/Kick Drum 01", "Factory/Default", "Caf\xc3\xa9 \xc3\x86sir \xc3\x9f \xc5\x81\xc3\xb3"
                                                                    "d\xc5\xba (v2) \xe2\x80\x93 100%" })
        {
            // Each sample must render with ink, must differ from the plain face in no pixel, and
            // must measure the same width.
            const auto text = juce::String::fromUTF8 (utf8);
            const auto expected = renderText (plainFont, text);
            ASSERT_TRUE (hasInk (expected));
            EXPECT_EQ (differingPixels (renderText (makerFont, text), expected), 0) << utf8;
            EXPECT_FLOAT_EQ (makerFont.getStringWidthFloat (text), plainFont.getStringWidthFloat (text)) << utf8;
        }
    }

    INSTANTIATE_TEST_SUITE_P (Fonts, LatinText, ::testing::Values (LatinCase { &makeMontserratFont, 17.0f, BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize }, LatinCase { &makeMontserratFontWithFallback, 17.0f, BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize }, LatinCase { &makeMontserratBoldFont, 16.0f, BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize }));

    TEST (MixedText, KeepsTheEmbeddedFontsGlyphsAndWidthsAroundAFallbackLetter)
    {
        // "Kick " then a Hebrew letter: the Latin part keeps its place and shapes.
        const auto font = makeMontserratFontWithFallback (17.0f);
        const auto latin = juce::String ("Kick ");
        const auto mixed = latin + juce::String::fromUTF8 ("\xd7\xa9");

        juce::GlyphArrangement latinGlyphs, mixedGlyphs;
        latinGlyphs.addLineOfText (font, latin, 0.0f, 20.0f);
        mixedGlyphs.addLineOfText (font, mixed, 0.0f, 20.0f);
        // Exactly one glyph more, so the added letter gives one glyph and the Latin glyphs are
        // neither split nor merged.
        ASSERT_EQ (mixedGlyphs.getNumGlyphs(), latinGlyphs.getNumGlyphs() + 1);

        for (int i = 0; i < latinGlyphs.getNumGlyphs(); ++i)
        {
            // Equal bounds mean each Latin glyph kept its position and size in the mixed line.
            EXPECT_EQ (mixedGlyphs.getGlyph (i).getBounds(), latinGlyphs.getGlyph (i).getBounds());
            juce::Path mixedShape, latinShape;
            mixedGlyphs.getGlyph (i).createPath (mixedShape);
            latinGlyphs.getGlyph (i).createPath (latinShape);
            EXPECT_TRUE (mixedShape == latinShape) << i;
        }
        // The fallback letter must have a real width, more than 3 pixels at height 17.
        EXPECT_GT (mixedGlyphs.getGlyph (latinGlyphs.getNumGlyphs()).getBounds().getWidth(), 3.0f);
    }

    // ---- The vertical metrics that size the faces alike on every platform ----------------------------

    struct MetricsCase
    {
        const char* fontData;
        int fontSize;
        // The ratio of the Windows line height to the portable one; it is 1 where the two agree.
        float windowsToPortableScale;
        float portableAscent;
    };

    class VerticalMetrics : public ::testing::TestWithParam<MetricsCase>
    {
    };

    TEST_P (VerticalMetrics, ComeFromTheFontsOwnTables)
    {
        const auto& c = GetParam();
        const auto metrics = readFontVerticalMetrics (c.fontData, (size_t) c.fontSize);
        ASSERT_TRUE (metrics.has_value());
        // The expected values follow from the table figures listed with the cases. For the first
        // family the scale is (1109 + 453) / (968 + 251) = 1562 / 1219 and the ascent is 968 /
        // 1219. For the other face 1070 + 375 = 1445 on both sides, so the scale is 1 and the
        // ascent is 1070 / 1445.
        EXPECT_NEAR (metrics->windowsToPortableScale(), c.windowsToPortableScale, 1.0e-4f);
        EXPECT_NEAR (metrics->portableAscent(), c.portableAscent, 1.0e-4f);
    }

    // Montserrat: hhea 968 / -251, Windows 1109 / 453; Jost Black: both 1070 / 375.
    INSTANTIATE_TEST_SUITE_P (Fonts, VerticalMetrics, ::testing::Values (MetricsCase { BinaryData::MontserratMedium_ttf, BinaryData::MontserratMedium_ttfSize, 1562.0f / 1219.0f, 968.0f / 1219.0f }, MetricsCase { BinaryData::MontserratBold_ttf, BinaryData::MontserratBold_ttfSize, 1562.0f / 1219.0f, 968.0f / 1219.0f }, MetricsCase { BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize, 1.0f, 1070.0f / 1445.0f }));

    TEST (VerticalMetrics, NothingFromBytesThatAreNoFont)
    {
        // The first 1000 bytes of a real file, like a null pointer, must give an empty optional
        // rather than a partial result.
        const juce::MemoryBlock truncated (BinaryData::MontserratMedium_ttf, 1000);
        EXPECT_FALSE (readFontVerticalMetrics (truncated.getData(), truncated.getSize()).has_value());
        EXPECT_FALSE (readFontVerticalMetrics (nullptr, 0).has_value());
    }
} // namespace
