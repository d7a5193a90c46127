// Opening and closing the plug-in's editor many times in one host window, as a user does in a long
// session: whatever the editor keeps after it closes must stop growing after the first openings,
// and the X resources of its window must go with it. Both need a display (tools/test.sh runs the
// host test once more under Xvfb).

#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#if JUCE_LINUX
#include <malloc.h>

// After every JUCE header: Xlib's macros would clash with JUCE's names.
#include <X11/Xlib.h>
#endif

#if JUCE_LINUX
namespace
{
    constexpr int warmUpCycles = 50;
    constexpr int measuredCycles = 150;
    // The caches (images, typefaces, glyphs, shadows) fill during the warm-up. What Xlib keeps for
    // its event queue grows with the busiest moment so far; a few hundred bytes over all cycles.
    constexpr long long heapGrowthLimit = 48 * 1024;
    constexpr long long residentGrowthLimit = 512 * 1024;

    long long residentBytes()
    {
        long long pages = -1, resident = -1;

        if (auto* statm = std::fopen ("/proc/self/statm", "r"))
        {
            if (std::fscanf (statm, "%lld %lld", &pages, &resident) != 2)
                resident = -1;

            std::fclose (statm);
        }

        return resident < 0 ? -1 : resident * 4096;
    }

    long long heapBytesInUse()
    {
        // Freed memory goes back to the system first, so resident memory counts what is kept.
        malloc_trim (0);
        const auto info = mallinfo2();
        return (long long) (info.uordblks + info.hblkhd);
    }

    void pump (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); }

    /** A connection of the test's own to the X server, to look at the windows the plug-in made. */
    class XInspector
    {
    public:
        XInspector()
            : display (XOpenDisplay (nullptr))
        {
        }
        ~XInspector()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        bool isOpen() const { return display != nullptr; }

        /** The colormaps of every window below parent that are not the screen's default. */
        std::vector<Colormap> colormapsBelow (Window parent)
        {
            std::vector<Colormap> found;
            collectColormaps (parent, found);
            return found;
        }

        /** True when the X server still holds the colormap. */
        bool exists (Colormap colormap)
        {
            lastError = Success;
            XSync (display, False);
            const auto previous = XSetErrorHandler (&recordError);
            XColor colour {};
            XQueryColor (display, colormap, &colour);
            XSync (display, False);
            XSetErrorHandler (previous);
            return lastError != BadColor;
        }

    private:
        void collectColormaps (Window parent, std::vector<Colormap>& found)
        {
            Window root = 0, parentOfParent = 0, *children = nullptr;
            unsigned int count = 0;

            if (XQueryTree (display, parent, &root, &parentOfParent, &children, &count) == 0)
                return;

            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes {};

                if (XGetWindowAttributes (display, children[i], &attributes) != 0
                    && attributes.colormap != DefaultColormap (display, DefaultScreen (display)) && attributes.colormap != None)
                    found.push_back (attributes.colormap);

                collectColormaps (children[i], found);
            }

            if (children != nullptr)
                XFree (children);
        }

        static int recordError (Display*, XErrorEvent* error)
        {
            lastError = error->error_code;
            return 0;
        }

        static inline int lastError = Success;
        Display* display = nullptr;
    };

    struct HostWindow
    {
        HostWindow()
        {
            window.setUsingNativeTitleBar (true);
            window.setVisible (true);
        }

        void show (juce::AudioProcessorEditor& editor)
        {
            window.setContentNonOwned (&editor, true);
            pump (30);
        }

        void clear()
        {
            window.clearContentComponent();
            pump (5);
        }

        juce::DocumentWindow window { "TRIMBEL", juce::Colours::black, 0 };
    };
} // namespace

TEST (HostedEditorMemory, AClosedEditorLeavesNoColormapOfItsWindowBehind)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no DISPLAY: the editor needs a real window (tools/test.sh runs this under Xvfb)";

    XInspector x;
    ASSERT_TRUE (x.isOpen());

    juce::String error;
    auto plugin = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    HostWindow host;
    const auto hostWindow = (Window) host.window.getPeer()->getNativeHandle();

    for (int opening = 0; opening < 3; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        host.show (*editor);

        const auto colormaps = x.colormapsBelow (hostWindow);
        ASSERT_FALSE (colormaps.empty()) << "the plug-in's window has a colormap of its own";

        host.clear();
        editor.reset();
        pump (5);

        for (const auto colormap : colormaps)
            EXPECT_FALSE (x.exists (colormap)) << "colormap " << colormap << " outlived the editor, opening " << opening;
    }
}

TEST (HostedEditorMemory, OpeningAndClosingTheEditorEndsFlat)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no DISPLAY: the editor needs a real window (tools/test.sh runs this under Xvfb)";

    juce::String error;
    auto plugin = createHostedInstance (48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 512);

    HostWindow host;
    long long heapAfterWarmUp = 0, residentAfterWarmUp = 0;

    for (int cycle = 1; cycle <= warmUpCycles + measuredCycles; ++cycle)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        host.show (*editor);
        host.clear();
        editor.reset();

        if (cycle == warmUpCycles)
        {
            heapAfterWarmUp = heapBytesInUse();
            residentAfterWarmUp = residentBytes();
        }
    }

    const auto heapGrowth = heapBytesInUse() - heapAfterWarmUp;
    const auto residentGrowth = residentBytes() - residentAfterWarmUp;
    std::printf ("after %d more openings: heap %+lld bytes, resident %+lld bytes\n", measuredCycles, heapGrowth, residentGrowth);

    EXPECT_LT (heapGrowth, heapGrowthLimit);
    EXPECT_LT (residentGrowth, residentGrowthLimit);

    plugin->releaseResources();
}
#endif
