// The same screens rendered on every platform, to show that text comes out in the same faces
// and weights. Linux writes its renders as the reference; another platform's build compares its
// renders with that reference when TRIMBEL_RENDER_REFERENCE names the folder holding it.

#include "editor/TrimbelAudioProcessorEditor.h"
#include "engine/TrimbelAudioProcessor.h"
#include "ui/dialogs/DialogOpeners.h"
#include "ui/fonts/FontMakers.h"
#include "ui/lookandfeel/PhatLookAndFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
    const juce::Colour background (0xFF202020);

    // Bold strokes are about 60% thicker than Medium ones at these sizes; GDI snaps glyphs to
    // whole pixel rows, which makes some strokes of the same face up to 30% thicker than
    // FreeType draws them. A face of the wrong weight still falls outside.
    constexpr double strokeTolerance = 0.33;
    // All ink, so that text drawn smaller or larger shows too (GDI also hints stems vertically).
    constexpr double inkTolerance = 0.1;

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

    /** The typical width of the strokes in an area, in pixels: every horizontal run of inked pixels
        counts as one stroke, as wide as its summed coverage. It does not depend on how long the
        text is, and a heavier face has thicker strokes. */
    double strokeWidth (const juce::Image& image, juce::Rectangle<int> area)
    {
        float darkest = 1.0f, brightest = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto b = image.getPixelAt (x, y).getPerceivedBrightness();
                darkest = juce::jmin (darkest, b);
                brightest = juce::jmax (brightest, b);
            }

        if (brightest - darkest < 0.1f)
            return 0.0;

        std::vector<double> strokes;
        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            double run = 0.0;
            for (int x = area.getX(); x <= area.getRight(); ++x)
            {
                const auto coverage = x < area.getRight() ? (image.getPixelAt (x, y).getPerceivedBrightness() - darkest) / (brightest - darkest) : 0.0f;
                if (coverage > 0.2f)
                {
                    run += coverage;
                }
                else if (run > 0.0)
                {
                    strokes.push_back (run);
                    run = 0.0;
                }
            }
        }

        if (strokes.empty())
            return 0.0;

        // The median: runs along horizontal bars are long, and hinting changes how many rows
        // they cover.
        std::nth_element (strokes.begin(), strokes.begin() + (std::ptrdiff_t) (strokes.size() / 2), strokes.end());
        return strokes[strokes.size() / 2];
    }

    /** Brightness summed over an area: text is light on dark here, so a heavier face has more. */
    double inkIn (const juce::Image& image, juce::Rectangle<int> area)
    {
        double ink = 0.0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ink += image.getPixelAt (x, y).getPerceivedBrightness();
        return ink;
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
        is one: every text area must hold the same amount of ink within the tolerance. */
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

        for (const auto& area : areas)
        {
            const auto strokeHere = strokeWidth (image, area);
            const auto strokeThere = strokeWidth (reference, area);
            const auto inkHere = inkIn (image, area);
            const auto inkThere = inkIn (reference, area);
            const auto inkRatio = inkThere > 0.0 ? inkHere / inkThere : (inkHere > 0.0 ? 2.0 : 1.0);
            std::printf ("render %s area %s: stroke width %.3f here, %.3f in the reference; ink ratio %.3f\n", name.toRawUTF8(),
                area.toString().toRawUTF8(), strokeHere, strokeThere, inkRatio);

            EXPECT_NEAR (strokeHere, strokeThere, strokeTolerance * strokeThere) << name << " area " << area.toString();
            EXPECT_NEAR (inkRatio, 1.0, inkTolerance) << name << " area " << area.toString();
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
    // One text for every row, so that the rows' ink shows the weights apart.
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

    // The measure tells the weights apart by far more than the tolerance.
    const auto image = snapshot (strip);
    const auto medium = strokeWidth (image, labels[0]->getBounds());
    std::printf ("stroke width: Medium %.3f, Bold %.3f\n", medium, strokeWidth (image, labels[1]->getBounds()));
    EXPECT_GT (strokeWidth (image, labels[1]->getBounds()), medium * (1.0 + strokeTolerance));
    EXPECT_DOUBLE_EQ (strokeWidth (image, labels[2]->getBounds()), medium);
}
