// The same screens rendered on every platform, to show that text comes out in the same faces
// and weights. Linux writes its renders as the reference; another platform's build compares its
// renders with that reference when TRIMBEL_RENDER_REFERENCE names the folder holding it.

#include "editor/TrimbelAudioProcessorEditor.h"
#include "engine/TrimbelAudioProcessor.h"
#include "ui/dialogs/DialogOpeners.h"
#include "ui/fonts/FontMakers.h"
#include "ui/fonts/SystemFallbackTypefaces.h"
#include "ui/lookandfeel/PhatLookAndFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <cstdio>
#include <vector>

namespace
{
    const juce::Colour background (0xFF202020);

    // Both platforms draw the embedded faces from the same outlines at the same sizes, so the
    // renders agree but for a few antialiased edge pixels; text in another face, weight or size
    // differs in hundreds of pixels.
    constexpr int channelTolerance = 16;
    constexpr double differingFractionAllowed = 0.002;
    constexpr int differingPixelsAllowed = 3;

    juce::String platformName()
    {
#if JUCE_WINDOWS
        return "windows";
#else
        return "linux";
#endif
    }

    juce::File outputFolder()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("TRIMBEL_RENDER_OUTPUT", {});
        if (path.isNotEmpty())
            return juce::File (path).getChildFile (platformName());
#if JUCE_WINDOWS
        return juce::File::getCurrentWorkingDirectory().getChildFile ("render-parity").getChildFile (platformName());
#else
        return juce::File (TRIMBEL_RENDER_PARITY_DIR).getChildFile (platformName());
#endif
    }

    juce::File referenceFolder()
    {
        const auto path = juce::SystemStats::getEnvironmentVariable ("TRIMBEL_RENDER_REFERENCE", {});
        return path.isEmpty() ? juce::File() : juce::File (path);
    }

    /** The areas of the text-drawing components under root, in root's coordinates. */
    void collectTextAreas (juce::Component& root, juce::Component& component, juce::Array<juce::Rectangle<int>>& areas)
    {
        for (auto* child : component.getChildren())
        {
            if (!child->isVisible())
                continue;

            const auto draws = dynamic_cast<juce::Label*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr
                               || dynamic_cast<juce::TextEditor*> (child) != nullptr;
            const auto area = root.getLocalArea (child, child->getLocalBounds()).getIntersection (root.getLocalBounds());

            if (draws && !area.isEmpty())
                areas.add (area);

            // A list box's rows are drawn by its model: each row is a text area of its own.
            if (auto* list = dynamic_cast<juce::ListBox*> (child))
            {
                const auto rows = list->getModel() != nullptr ? list->getModel()->getNumRows() : 0;
                for (int row = 0; row < rows; ++row)
                {
                    const auto rowArea = root.getLocalArea (list, list->getRowPosition (row, true)).getIntersection (root.getLocalBounds());
                    if (!rowArea.isEmpty())
                        areas.add (rowArea);
                }
                continue;
            }

            collectTextAreas (root, *child, areas);
        }
    }

    /** Pixels of an area where some colour channel differs by more than the tolerance. */
    int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = a.getPixelAt (x, y);
                const auto q = b.getPixelAt (x, y);
                const auto channel = std::max ({ std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                    std::abs (p.getBlue() - q.getBlue()) });
                count += channel > channelTolerance ? 1 : 0;
            }
        return count;
    }

    juce::Image snapshot (juce::Component& component)
    {
        juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (background);
        component.paintEntireComponent (g, true);
        return image;
    }

    /** Writes the render, and compares it with the reference render of the same name when there
        is one: every text area must match it within the tolerance. */
    void checkRender (const juce::String& name, juce::Component& root)
    {
        const auto image = snapshot (root);
        const auto file = outputFolder().getChildFile (name + ".png");
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk()) << file.getFullPathName();
            juce::PNGImageFormat().writeImageToStream (image, out);
        }

        juce::Array<juce::Rectangle<int>> areas;
        collectTextAreas (root, root, areas);
        ASSERT_FALSE (areas.isEmpty()) << name;

        if (referenceFolder() == juce::File())
            return;

        const auto referenceFile = referenceFolder().getChildFile (name + ".png");
        const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
        ASSERT_TRUE (reference.isValid()) << "no reference render " << referenceFile.getFullPathName();
        ASSERT_EQ (reference.getBounds(), image.getBounds()) << name;

        std::printf ("render %s: %d pixels differ from the reference\n", name.toRawUTF8(),
            differingPixels (image, reference, image.getBounds()));

        for (const auto& area : areas)
        {
            const auto allowed = std::max (differingPixelsAllowed, (int) (differingFractionAllowed * area.getWidth() * area.getHeight()));
            EXPECT_LE (differingPixels (image, reference, area), allowed) << name << " text area " << area.toString();
        }
    }

    class RenderParity : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            processor = std::make_unique<TrimbelAudioProcessor>();
            editor.reset (dynamic_cast<TrimbelAudioProcessorEditor*> (processor->createEditorIfNeeded()));
            ASSERT_NE (editor, nullptr);
        }

        void TearDown() override
        {
            if (editor != nullptr)
            {
                processor->editorBeingDeleted (editor.get());
                editor.reset();
            }
            processor.reset();
        }

        std::unique_ptr<TrimbelAudioProcessor> processor;
        std::unique_ptr<TrimbelAudioProcessorEditor> editor;
    };
} // namespace

TEST_F (RenderParity, Editor)
{
    checkRender ("editor", *editor);
}

TEST_F (RenderParity, ConfirmDialog)
{
    showConfirm (editor.get(), "Delete Preset", "Are you sure you want to permanently delete\n\"User/Kick\"?", "Delete", "Cancel", [] (int) {});
    checkRender ("dialog_confirm", *editor);
}

TEST_F (RenderParity, NameDialog)
{
    showPresetNameDialog (editor.get(), "Save Preset", "Enter a name for the new preset", "My Preset", [] (int, const juce::String&) {});
    checkRender ("dialog_name", *editor);
}

TEST_F (RenderParity, PresetPopup)
{
    editor->showPresetMenu();
    auto* box = editor->presetMenuBox.getComponent();
    ASSERT_NE (box, nullptr);
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    box->setAlpha (1.0f);
    checkRender ("preset_popup", *box);
}

TEST (RenderParityLookAndFeel, TypefaceChosenForEachMakersFont)
{
    // Each row is drawn with the typeface the editor's look-and-feel picks for a maker's font
    // by its name and style, as the framework does for fonts that carry no typeface.
    struct Row
    {
        const char* text;
        juce::Font (*maker) (float);
    };
    // One text for every row, so that the rows show the weights apart.
    const Row rows[] { { "Glue Factory 16", &makeMontserratFont }, { "Glue Factory 16", &makeMontserratBoldFont },
        { "Glue Factory 16", &makeMontserratFontWithFallback } };

    PhatLookAndFeel lookAndFeel;
    juce::Component strip;
    strip.setSize (320, 30 * (int) std::size (rows));

    juce::OwnedArray<juce::Label> labels;
    for (const auto& row : rows)
    {
        auto* label = labels.add (new juce::Label ({}, row.text));
        const auto chosen = lookAndFeel.getTypefaceForFont (row.maker (16.0f));
        ASSERT_NE (chosen, nullptr);
        label->setFont (juce::Font (chosen).withHeight (16.0f));
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setBounds (0, 30 * (labels.size() - 1), strip.getWidth(), 30);
        strip.addAndMakeVisible (label);
    }

    checkRender ("lookandfeel_typefaces", strip);

    // The comparison tells the weights apart by far more than it allows.
    const auto image = snapshot (strip);
    const auto boldRow = labels[1]->getBounds();
    juce::Image mediumMovedDown (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
    juce::Graphics (mediumMovedDown).drawImageAt (image, 0, boldRow.getY() - labels[0]->getY());
    EXPECT_GT (differingPixels (mediumMovedDown, image, boldRow), 20 * differingPixelsAllowed);
}

TEST (RenderParityFallback, NamesInScriptsTheEmbeddedFontsLack)
{
    // Hebrew and Armenian preset names, drawn with the installed fallback font.
    const char* names[] { "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d",
        "\xd4\xb2\xd5\xa1\xd6\x80\xd5\xa5\xd6\x82 \xd5\x81\xd5\xa5\xd5\xa6" };

    for (const auto& face : getSystemFallbackTypefaces (false))
        std::printf ("fallback face: %s %s\n", face->getName().toRawUTF8(), face->getStyle().toRawUTF8());

    juce::Component strip;
    strip.setSize (320, 30 * (int) std::size (names));
    juce::OwnedArray<juce::Label> labels;

    for (auto* name : names)
    {
        auto* label = labels.add (new juce::Label ({}, juce::String::fromUTF8 (name)));
        label->setFont (makeMontserratFont (17.0f));
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setBounds (0, 30 * (labels.size() - 1), strip.getWidth(), 30);
        strip.addAndMakeVisible (label);
    }

    checkRender ("fallback_names", strip);

    // Each letter has a shape of its own: no repeated box, no blank.
    juce::Label blank;
    blank.setSize (30, 30);
    const auto empty = snapshot (blank);

    for (auto* name : names)
    {
        std::vector<juce::Image> letters;
        std::set<juce::juce_wchar> seen;
        const auto text = juce::String::fromUTF8 (name);
        for (auto p = text.getCharPointer(); !p.isEmpty();)
        {
            const auto c = p.getAndAdvance();
            if (juce::CharacterFunctions::isWhitespace (c) || !seen.insert (c).second)
                continue;

            juce::Label letter ({}, juce::String::charToString (c));
            letter.setFont (makeMontserratFont (17.0f));
            letter.setColour (juce::Label::textColourId, juce::Colours::white);
            letter.setSize (30, 30);
            const auto image = snapshot (letter);
            EXPECT_GT (differingPixels (image, empty, image.getBounds()), 0) << "U+" << juce::String::toHexString ((int) c);
            for (const auto& earlier : letters)
                EXPECT_GT (differingPixels (image, earlier, image.getBounds()), 0) << "U+" << juce::String::toHexString ((int) c);
            letters.push_back (image);
        }
    }
}
