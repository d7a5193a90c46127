/*
 * Tests the embedded typefaces and the helpers built on them. Parameterised suites check four
 * things. Each typeface getter returns one shared face with the expected family and style, and
 * that face draws real outlines. chooseTypefaceForFont picks a face from a font's name and bold
 * flag. Each font maker binds the right face at the requested height. The last group feeds
 * isPlausibleFontData and createTypefaceFromFontData the embedded files, damaged copies and bytes
 * that are no font, and these must be rejected with no typeface created.
 */
#include "ui/fonts/EmbeddedTypefaces.h"
#include "ui/fonts/FontDataCheck.h"
#include "ui/fonts/FontMakers.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
    // Names the four embedded faces, so test cases can refer to them without holding typeface
    // pointers.
    enum class Face
    {
        medium,
        bold,
        light,
        jostBlack
    };

    juce::Typeface::Ptr typefaceOf (Face face)
    {
        switch (face)
        {
            case Face::medium:
                return getMontserratMediumTypeface();
            case Face::bold:
                return getMontserratBoldTypeface();
            case Face::light:
                return getMontserratLightTypeface();
            case Face::jostBlack:
                return getJostBlackTypeface();
        }
        // Reached only for a value outside the enum; the null it returns makes any comparison with
        // a real face fail.
        return nullptr;
    }

    // ---- The embedded font files are the faces they claim to be ------------------------------------

    struct FaceCase
    {
        Face face;
        const char* family;
        const char* style;
    };

    class EmbeddedTypeface : public ::testing::TestWithParam<FaceCase>
    {
    };

    TEST_P (EmbeddedTypeface, LoadsWithItsFamilyAndStyleAndIsSharedByTheProcess)
    {
        const auto typeface = typefaceOf (GetParam().face);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), GetParam().family);
        EXPECT_EQ (typeface->getStyle(), GetParam().style);
        // A second call must return the same pointer, which shows the face is created once and
        // then shared.
        EXPECT_EQ (typefaceOf (GetParam().face).get(), typeface.get());

        // The face really draws text: a capital has an outline of sensible height.
        juce::GlyphArrangement glyphs;
        // At height 100, a capital taller than 40 shows the face holds real outlines rather than
        // empty or tiny glyphs.
        glyphs.addLineOfText (juce::Font (typeface).withHeight (100.0f), "H", 0.0f, 0.0f);
        juce::Path outline;
        glyphs.createPath (outline);
        EXPECT_GT (outline.getBounds().getHeight(), 40.0f);
    }

    INSTANTIATE_TEST_SUITE_P (Fonts, EmbeddedTypeface, ::testing::Values (FaceCase { Face::medium, "Montserrat", "Medium" }, FaceCase { Face::bold, "Montserrat", "Bold" }, FaceCase { Face::light, "Montserrat", "Light" }, FaceCase { Face::jostBlack, "Jost", "Black" }));

    TEST (EmbeddedTypefaces, AnyMakerCreatesAllFour)
    {
        // Calls one maker first, then requires a face from each of the four getters.
        makeMontserratFont (12.0f);
        for (auto face : { Face::medium, Face::bold, Face::light, Face::jostBlack })
            EXPECT_NE (typefaceOf (face), nullptr);
    }

    // ---- The name-and-style rule --------------------------------------------------------------------

    struct ChoiceCase
    {
        const char* name;
        bool bold;
        Face expected;
    };

    class TypefaceChoice : public ::testing::TestWithParam<ChoiceCase>
    {
    };

    TEST_P (TypefaceChoice, FollowsNameAndStyle)
    {
        const juce::Font font (GetParam().name, 16.0f, GetParam().bold ? juce::Font::bold : juce::Font::plain);
        const auto chosen = chooseTypefaceForFont (font);
        ASSERT_NE (chosen, nullptr);
        EXPECT_EQ (chosen.get(), typefaceOf (GetParam().expected).get());
    }

    // Name matching ignores letter case. A name for the light face selects it whatever the bold
    // flag, and the second family's name selects its single face either way. An empty or unknown
    // name falls back to medium, and so does a name that only begins like the light face's. For
    // the main family, the bold flag chooses bold over medium.
    INSTANTIATE_TEST_SUITE_P (Fonts, TypefaceChoice, ::testing::Values (ChoiceCase { "Montserrat", true, Face::bold }, ChoiceCase { "MONTSERRAT", true, Face::bold }, ChoiceCase { "mOnTsErRaT", true, Face::bold }, ChoiceCase { "Montserrat", false, Face::medium }, ChoiceCase { "MONTSERRAT", false, Face::medium }, ChoiceCase { "Montserrat Light", true, Face::light }, ChoiceCase { "montserrat light", false, Face::light }, ChoiceCase { "Jost", true, Face::jostBlack }, ChoiceCase { "JOST", false, Face::jostBlack }, ChoiceCase { "", true, Face::medium }, ChoiceCase { "", false, Face::medium }, ChoiceCase { "DejaVu Sans", true, Face::medium }, ChoiceCase { "Lightweight", false, Face::medium }));

    // Builds a font from each face's own typeface and checks that the choice maps back to that
    // same face.
    TEST (TypefaceChoice, FontBuiltFromAnEmbeddedTypefaceMapsBackToIt)
    {
        // The Light face names its family "Montserrat" alone, so by name it maps to Medium; the
        // framework only asks for fonts that carry no typeface, so that case does not arise.
        for (auto face : { Face::medium, Face::bold, Face::jostBlack })
            EXPECT_EQ (chooseTypefaceForFont (juce::Font (typefaceOf (face))).get(), typefaceOf (face).get());
    }

    // ---- Font makers ---------------------------------------------------------------------------------

    struct MakerCase
    {
        // A pointer to a font maker that takes a height. Each case pairs a maker with the height
        // to request and the face and bold flag expected back.
        juce::Font (*maker) (float);
        float height;
        Face face;
        bool bold;
    };

    class FontMaker : public ::testing::TestWithParam<MakerCase>
    {
    };

    TEST_P (FontMaker, BindsTheTypefaceAtTheHeight)
    {
        const auto font = GetParam().maker (GetParam().height);
        EXPECT_FLOAT_EQ (font.getHeight(), GetParam().height);
        EXPECT_EQ (font.isBold(), GetParam().bold);
        // Every maker, bold included, reports the same typeface name, so the face is told apart
        // only by the typeface pointer.
        EXPECT_EQ (font.getTypefaceName(), "Montserrat");
        EXPECT_EQ (font.getTypefacePtr().get(), typefaceOf (GetParam().face).get());
    }

    INSTANTIATE_TEST_SUITE_P (Fonts, FontMaker, ::testing::Values (MakerCase { &makeMontserratFont, 15.0f, Face::medium, false }, MakerCase { &makeMontserratFont, 23.0f, Face::medium, false }, MakerCase { &makeMontserratFontWithFallback, 17.0f, Face::medium, false }, MakerCase { &makeMontserratBoldFont, 16.0f, Face::bold, true }));

    TEST (FontMaker, FamilyNameIsMontserrat)
    {
        EXPECT_EQ (getMontserratFamilyName(), "Montserrat");
        // Both calls give the same address, so the name is one stored string returned by
        // reference.
        EXPECT_EQ (&getMontserratFamilyName(), &getMontserratFamilyName());
    }

    // ---- Font bytes are checked before the font engine sees them -----------------------------------

    juce::MemoryBlock embeddedBytes (const char* data, int size)
    {
        return juce::MemoryBlock (data, (size_t) size);
    }

    // The block is taken by value, so each call changes a copy and the source bytes stay intact.
    // Nested calls change several bytes of one copy.
    juce::MemoryBlock withByte (juce::MemoryBlock block, size_t index, juce::uint8 value)
    {
        static_cast<juce::uint8*> (block.getData())[index] = value;
        return block;
    }

    size_t headTableOffset (const juce::MemoryBlock& font)
    {
        const auto* bytes = static_cast<const juce::uint8*> (font.getData());
        // In the sfnt layout the table count is a big-endian 16-bit value at bytes 4 and 5 of the
        // header.
        const auto numTables = (size_t) ((bytes[4] << 8) | bytes[5]);
        for (size_t i = 0; i < numTables; ++i)
        {
            // Table records start after the 12-byte offset table and are 16 bytes each: a 4-byte
            // tag, a checksum, then the table's offset at byte 8 and its length.
            const auto* record = bytes + 12 + i * 16;
            if (std::memcmp (record, "head", 4) == 0)
                return juce::ByteOrder::bigEndianInt (record + 8);
        }
        // Returns 0 when no record is tagged head.
        return 0;
    }

    TEST (FontDataCheck, AcceptsEveryEmbeddedFont)
    {
        EXPECT_TRUE (isPlausibleFontData (BinaryData::MontserratMedium_ttf, (size_t) BinaryData::MontserratMedium_ttfSize));
        EXPECT_TRUE (isPlausibleFontData (BinaryData::MontserratBold_ttf, (size_t) BinaryData::MontserratBold_ttfSize));
        EXPECT_TRUE (isPlausibleFontData (BinaryData::MontserratLight_ttf, (size_t) BinaryData::MontserratLight_ttfSize));
        EXPECT_TRUE (isPlausibleFontData (BinaryData::JostBlack_ttf, (size_t) BinaryData::JostBlack_ttfSize));
    }

    TEST (FontDataCheck, RejectsDataThatIsNotACompleteFontAndCreatesNoTypefaceFromIt)
    {
        const auto font = embeddedBytes (BinaryData::JostBlack_ttf, BinaryData::JostBlack_ttfSize);
        // Plain text bytes, which check that text is never taken for a font.
        const juce::String lfsPointer ("version https://git-lfs.github.com/spec/v1\noid sha256:0\nsize 61692\n");
        juce::MemoryBlock noise (4096);
        // A fixed seed makes the random bytes the same on every run, so a failure can be
        // reproduced.
        juce::Random random (1234);
        random.fillBitsRandomly (noise.getData(), noise.getSize());

        struct BadCase
        {
            const char* what;
            juce::MemoryBlock bytes;
        };
        // The cases cut the file at growing lengths, damage header fields, or supply bytes that
        // were never a font. Each case must fail the check and must also yield no typeface.
        const BadCase cases[] {
            { "empty", {} },
            { "shorter than the offset table", juce::MemoryBlock (font.getData(), 11) },
            { "cut inside the table directory", juce::MemoryBlock (font.getData(), 200) },
            { "cut after the table directory", juce::MemoryBlock (font.getData(), 1000) },
            { "cut in half", juce::MemoryBlock (font.getData(), font.getSize() / 2) },
            { "unknown sfnt version", withByte (font, 0, 0x7F) },
            { "no tables", withByte (withByte (font, 4, 0), 5, 0) },
            { "absurd table count", withByte (withByte (font, 4, 0xFF), 5, 0xFF) },
            { "font header magic broken", withByte (font, headTableOffset (font) + 12, 0) },
            { "text instead of a font", juce::MemoryBlock (lfsPointer.toRawUTF8(), lfsPointer.getNumBytesAsUTF8()) },
            { "random bytes", noise },
            { "random bytes behind a TrueType version", withByte (withByte (withByte (withByte (noise, 0, 0), 1, 1), 2, 0), 3, 0) },
        };

        for (const auto& c : cases)
        {
            // Labels any failure with the description of its case.
            SCOPED_TRACE (c.what);
            EXPECT_FALSE (isPlausibleFontData (c.bytes.getData(), c.bytes.getSize()));
            EXPECT_EQ (createTypefaceFromFontData (c.bytes.getData(), c.bytes.getSize()), nullptr);
        }

        // A null pointer with a nonzero size must be rejected as well.
        EXPECT_FALSE (isPlausibleFontData (nullptr, 100));
        EXPECT_EQ (createTypefaceFromFontData (nullptr, 0), nullptr);
    }

    TEST (FontDataCheck, GoodBytesGiveANamedTypeface)
    {
        // Creates a new face straight from the bytes of the embedded light file. The name it
        // reports depends on the platform, as the branches below show.
        const auto typeface = createTypefaceFromFontData (BinaryData::MontserratLight_ttf, (size_t) BinaryData::MontserratLight_ttfSize);
        ASSERT_NE (typeface, nullptr);
#if JUCE_WINDOWS
        // GDI names a memory font by its full face name and gives it no style; the typeface the
        // fonts hand out wraps this one with the family and style the file declares.
        EXPECT_EQ (typeface->getName(), "Montserrat Light");
#else
        EXPECT_EQ (typeface->getName(), "Montserrat");
        EXPECT_EQ (typeface->getStyle(), "Light");
#endif
    }
} // namespace
