// Writes the editor's images into a folder:
//     trimbel_imagegen <fonts folder> <output folder> [<preview folder>]
// The preview folder, when given, receives mock-ups of the whole editor for review.

#include "BackgroundPainter.h"
#include "ControlImagePainter.h"
#include "GridPainter.h"
#include "PreviewPainter.h"

#include <iostream>

namespace
{
    // Deletes any existing file first, because a FileOutputStream appends to an existing file
    // rather than replacing it; returns false when the stream cannot open or PNG encoding fails.
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (!out.openedOk())
            return false;
        juce::PNGImageFormat png;
        return png.writeImageToStream (image, out);
    }
} // namespace

int main (int argc, char* argv[])
{
    // Exit code 2 means bad usage, 1 means missing fonts or a failed write, 0 means success.
    if (argc < 3)
    {
        std::cerr << "usage: trimbel_imagegen <fonts folder> <output folder> [<preview folder>]\n";
        return 2;
    }

    // Keeps JUCE's GUI subsystems initialised for the rest of main, before any typeface is loaded
    // or image drawn.
    juce::ScopedJuceInitialiser_GUI juce;
    // Relative arguments resolve against the working directory; absolute paths are used as given.
    const juce::File fontsFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File outFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    imagegen::FontSet fonts;
    if (!fonts.loadFrom (fontsFolder))
    {
        std::cerr << "fonts missing in " << fontsFolder.getFullPathName() << " (run tools/fetch-fonts.sh)\n";
        return 1;
    }

    // The result is not checked; if the folder cannot be made, each write below fails and is
    // reported.
    outFolder.createDirectory();
    // The background, pointer and LED are kept in locals because the preview mock-ups below reuse
    // them.
    const auto background = imagegen::paintBackground (fonts);
    const auto pointer = imagegen::paintKnobPointer();
    const auto led = imagegen::paintLed();

    const std::pair<juce::Image, const char*> outputs[] {
        { background, "PEDALS_BG.png" },
        { pointer, "KON_PEDALS_OD_KNOB.png" },
        { imagegen::paintWhiteKnob(), "PEDALS_WHITE_KNOB.png" },
        { imagegen::paintFootSwitchCap(), "KON_PEDALS_CMP_TOGGLE.png" },
        { led, "ELE_PEDALS_OD_LED.png" },
        { imagegen::paintLayoutGrid(), "PEDALS Grid.png" },
    };

    // Every image is attempted even after a failure; ok ends false if any write failed.
    bool ok = true;
    for (const auto& [image, name] : outputs)
    {
        const auto file = outFolder.getChildFile (name);
        const auto written = writePng (image, file);
        ok = ok && written;
        std::cout << (written ? "wrote " : "FAILED ") << file.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    }

    if (argc > 3)
    {
        const juce::File previewFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));
        previewFolder.createDirectory();
        // The call sits left of `&& ok` so it always runs; with ok first, short-circuiting would
        // skip the remaining writes after an earlier failure.
        ok = writePng (imagegen::paintEditorPreview (background, pointer, led, fonts, false), previewFolder.getChildFile ("editor.png")) && ok;
        ok = writePng (imagegen::paintEditorPreview (background, pointer, led, fonts, true), previewFolder.getChildFile ("editor-bypassed.png")) && ok;

        // Full-resolution details of the background.
        const std::pair<juce::Rectangle<int>, const char*> crops[] {
            { { 0, 0, 1024, 160 }, "detail-topbar.png" },
            { { 224, 140, 576, 440 }, "detail-knobs.png" },
            { { 400, 560, 224, 300 }, "detail-switch.png" },
            { { 40, 300, 240, 600 }, "detail-well.png" },
            { { 220, 820, 584, 236 }, "detail-bottom.png" },
        };
        // Each crop is a rectangle in full-resolution background pixels, written without scaling.
        for (const auto& [area, name] : crops)
            ok = writePng (background.getClippedImage (area), previewFolder.getChildFile (name)) && ok;
    }

    return ok ? 0 : 1;
}
