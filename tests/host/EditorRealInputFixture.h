#pragma once

// A hosted instance of the plug-in with its editor in a host window under a real window manager,
// driven by real X input: the pointer and the keys go through the X server and the window manager
// as a user's do. These tests need a display of their own (tests/host/run-under-openbox.sh runs
// them on a private Xvfb with openbox).

#include "../support/HeardByTheHost.h"
#include "../support/MessageLoop.h"
#include "HostedPlugin.h"
#include "XTestInput.h"

#include <gtest/gtest.h>

class EditorRealInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "no DISPLAY: tests/host/run-under-openbox.sh runs these on a display of their own";

        ASSERT_TRUE (input.isAvailable()) << "the X server has no XTest extension";

        // An empty "User" folder, so the popup lists the factory presets alone.
        userPresets().deleteRecursively();

        juce::String error;
        plugin = createHostedInstance (48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;
        heard = std::make_unique<HeardByTheHost> (*plugin);
        plugin->prepareToPlay (48000.0, 512);

        editor = plugin->createEditorIfNeeded();
        ASSERT_NE (editor, nullptr);

        window = std::make_unique<juce::DocumentWindow> ("TRIMBEL", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        window->setContentNonOwned (editor, true);
        window->setVisible (true);

        // A window manager puts the host's window into a frame of its own.
        ASSERT_TRUE (waitUntil ([this]
            { return input.depthBelow (hostWindow(), input.rootWindow()) >= 2; }))
            << "no window manager took the host's window";

        ASSERT_TRUE (waitUntil ([this]
            { return (pluginWindow = embeddedWindowAt ({ 0, 0 })) != 0; }))
            << "the plug-in's window never showed in the host's";

        // JUCE's hosting sizes its view more than once while the plug-in's editor opens; under
        // load it can end at a size from before the plug-in's editor existed (the window's
        // 128-pixel minimum) and never ask again. This host, like one that follows the plug-in's
        // own window, gives the view the editor's fixed size until that size holds across a round
        // trip through the window manager, the host and the plug-in.
        const auto atEditorSize = [this]
        { return editor->getBounds() == juce::Rectangle<int> (editorSize.x, editorSize.y); };
        ASSERT_TRUE (waitUntil ([&]
            {
                if (!atEditorSize())
                    editor->setSize (editorSize.x, editorSize.y);

                return settle() && atEditorSize(); }))
            << "the host's window never kept the editor's size";
        ASSERT_EQ (embeddedWindowAt (presetDisplay), pluginWindow) << "clicks on the editor would miss the plug-in";

        // The host hands its focus to the plug-in's view, as a host does: JUCE's hosting answers
        // the window manager's WM_TAKE_FOCUS with the plug-in's window only while the view has
        // it, and else with a window of its own, which can come after the plug-in took the
        // focus on a click. The host's window reads its own focus-in first, or the framework
        // would hand the focus back to whatever had it before.
        ASSERT_TRUE (waitUntil ([this]
            { return input.depthBelow (input.focusedWindow(), hostWindow()) >= 0; }))
            << "the window manager never focused the host's window";
        ASSERT_TRUE (settle());
        editor->grabKeyboardFocus();
        ASSERT_TRUE (editor->hasKeyboardFocus (true)) << "the plug-in's view did not take the host's focus";
        ASSERT_TRUE (settle());
    }

    void TearDown() override
    {
        closeEditor();
        heard.reset();

        if (plugin != nullptr)
            plugin->releaseResources();

        plugin.reset();
    }

    void closeEditor()
    {
        if (window != nullptr)
        {
            // The window must go before the editor, and the editor before the instance.
            window->clearContentComponent();
            window->setVisible (false);
            window.reset();
        }

        delete editor;
        editor = nullptr;
        pluginWindow = 0;
    }

    static juce::File userPresets()
    {
        return juce::File (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
            .getChildFile (".config/Zelmor-TRIMBEL/TRIMBEL/Presets/User");
    }

    static juce::String userPresetFileNames()
    {
        juce::StringArray names;

        for (const auto& file : userPresets().findChildFiles (juce::File::findFiles, false))
            names.add ("\"" + file.getFileName() + "\"");

        return names.isEmpty() ? juce::String ("none") : names.joinIntoString (", ");
    }

    unsigned long hostWindow() const { return XTestInput::windowOf (*window); }

    /** The window at a point of the editor when it is the plug-in's own: JUCE's hosting embeds
        that in a window of its own inside the host's. 0 for any other. */
    unsigned long embeddedWindowAt (juce::Point<int> local) const
    {
        const auto point = input.screenPointOf (*editor, local);
        const auto found = point.has_value() ? input.windowAt (*point) : 0;
        return input.depthBelow (found, hostWindow()) >= 2 ? found : 0;
    }

    /** Runs the host's message loop until done() holds. The plug-in reads its X events in that
        loop; the nudges make it read any that Xlib has already queued. */
    bool waitUntil (const std::function<bool()>& done)
    {
        return MessageLoop::runUntil ([&]
            {
                // Until the plug-in's window is known, every window in the host's.
                if (pluginWindow != 0)
                    input.wakeOwnerOf (pluginWindow);
                else if (window != nullptr)
                    for (auto inside : input.windowsInside (hostWindow()))
                        input.wakeOwnerOf (inside);

                return done(); });
    }

    /** Waits until the window manager, the host and the plug-in have handled what the input so
        far caused, as they have between a user's clicks. The first round lets each read what
        the input and the window manager sent; what they did in reply (each of them moves the
        keyboard focus) is read in the second. */
    [[nodiscard]] bool settle()
    {
        for (int round = 0; round < 2; ++round)
        {
            if (!waitUntil (input.windowManagerRoundTrip()))
            {
                ADD_FAILURE() << "the window manager does not answer";
                return false;
            }

            const auto hostAnswered = input.roundTripThrough (hostWindow());
            const auto pluginAnswered = input.roundTripThrough (pluginWindow);

            if (!waitUntil ([&]
                    { return hostAnswered() && pluginAnswered(); }))
            {
                ADD_FAILURE() << "the host or the plug-in does not answer";
                return false;
            }
        }

        return true;
    }

    /** Waits until the keyboard focus of the display is in the plug-in's window: keys typed
        before would go to whichever window had it. */
    bool waitForPluginKeyboardFocus()
    {
        return waitUntil ([this]
            { return input.depthBelow (input.focusedWindow(), pluginWindow) >= 0; });
    }

    // Places in the editor's own coordinates (its fixed 512 x 528 layout).
    static inline const juce::Point<int> presetDisplay { 256, 32 };
    static inline const juce::Point<int> editorSize { 512, 528 };

    XTestInput input;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<HeardByTheHost> heard; // from the moment the instance exists
    juce::AudioProcessorEditor* editor = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
    unsigned long pluginWindow = 0;
};
