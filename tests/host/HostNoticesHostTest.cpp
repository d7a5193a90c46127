// What a host hears while a user works in the plug-in's editor, through the built bundle and
// JUCE's VST3 hosting: the editor shown in a host window, driven by real X input. An action that
// changes what the host saves without moving a parameter reaches the host once as a
// non-parameter state change (VST3 setDirty, which JUCE's hosting reports as such); the first
// load, the editor opening and the host's own state loads never do.

#include "ComponentState.h"
#include "HostedPlugin.h"
#include "RealXInput.h"
#include "../support/HeardByTheHost.h"
#include "../support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
    /** The plug-in's own state element from the host's chunk of the instance. */
    std::unique_ptr<juce::XmlElement> pluginState (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock chunk;
        plugin.getStateInformation (chunk);
        const auto component = componentStateFromHostChunk (chunk);
        return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
    }

    juce::String savedAttribute (juce::AudioPluginInstance& plugin, const char* name)
    {
        const auto state = pluginState (plugin);
        return state != nullptr ? state->getStringAttribute (name) : juce::String();
    }

    void runMessageLoopFor (int ms)
    {
        MessageLoop::runUntil ([]
            { return false; },
            ms);
    }

    // Where the editor draws what the rows below press (it has a fixed layout of 512 x 528).
    const juce::Point<int> emptyPanelArea { 256, 470 };
    const juce::Point<int> slotAButton { 403, 32 };
    const juce::Point<int> nextPresetButton { 361, 32 };
    const juce::Point<int> infoPanelToggle { 80, 32 };
    const juce::Point<int> shortcutsSwitch { 128, 320 };

    struct Step
    {
        const char* action;
        std::function<void (RealXInput&, juce::Point<int> editorOnScreen)> input;
        std::function<bool (juce::AudioPluginInstance&)> done;
        int heard;
    };
} // namespace

TEST (HostNoticesInARealWindow, EachEditorActionThatChangesTheSavedStateIsHeardOnceAndTheHostsOwnLoadsNever)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no DISPLAY: real input needs a display (tools/test.sh runs this on a private Xvfb)";

    RealXInput input;
    ASSERT_TRUE (input.isAvailable()) << "the display has no XTest extension";

    constexpr int blockSize = 512;
    juce::String error;
    auto plugin = createHostedInstance (48000.0, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;
    HeardByTheHost heard (*plugin);
    plugin->prepareToPlay (48000.0, blockSize);

    // Anything the first load of the default preset would send has long arrived by then.
    runMessageLoopFor (300);
    EXPECT_EQ (heard.stateChanges, 0) << "the first load";

    juce::MemoryBlock project;
    plugin->getStateInformation (project);
    // The host loads the project back: the slots' names it saved are back, and nothing is heard.
    const auto loadProjectUnheard = [&] (const char* when)
    {
        SCOPED_TRACE (when);
        const auto before = heard.stateChanges;
        plugin->setStateInformation (project.getData(), (int) project.getSize());
        EXPECT_TRUE (MessageLoop::runUntil ([&]
            { return savedAttribute (*plugin, "slotPresetB") == "Factory/Default"; }));
        runMessageLoopFor (300);
        EXPECT_EQ (heard.stateChanges, before) << "a state the host loads";
    };

    auto* editor = plugin->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);

    {
        juce::DocumentWindow window ("TRIMBEL", juce::Colours::black, 0);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor, true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);

        ASSERT_TRUE (MessageLoop::runUntil ([&]
            { return editor->isShowing(); }));
        const auto hostWindow = (unsigned long) (juce::pointer_sized_uint) window.getPeer()->getNativeHandle();

        // The host hands its keyboard focus to the plug-in's view once its window has it, as a
        // host does.
        ASSERT_TRUE (MessageLoop::runUntil ([&]
            { return input.focusIsWithin (hostWindow); }));
        editor->grabKeyboardFocus();
        runMessageLoopFor (300);
        EXPECT_EQ (heard.stateChanges, 0) << "the editor opening";

        size_t parametersBefore = 0;

        const std::vector<Step> steps {
            { "a click into the editor gives its window the keyboard focus", [] (RealXInput& in, juce::Point<int> at)
                { in.click (at + emptyPanelArea); },
                [&] (juce::AudioPluginInstance&)
                { return input.focusIsOnWindowAt (editor->getScreenPosition() + emptyPanelArea); },
                0 },
            { "the A key switches to B", [] (RealXInput& in, juce::Point<int>)
                { in.pressKey ("a"); },
                [] (juce::AudioPluginInstance& p)
                { return savedAttribute (p, "isStateA") == "0"; },
                1 },
            { "a click on A switches back", [] (RealXInput& in, juce::Point<int> at)
                { in.click (at + slotAButton); },
                [] (juce::AudioPluginInstance& p)
                { return savedAttribute (p, "isStateA") == "1"; },
                1 },
            { "Shift+Right steps to the next preset", [] (RealXInput& in, juce::Point<int>)
                { in.pressKey ("Right", true); },
                [] (juce::AudioPluginInstance& p)
                { return savedAttribute (p, "slotPresetA") != "Factory/Default"; },
                1 },
            { "the C key copies A to B", [] (RealXInput& in, juce::Point<int>)
                { in.pressKey ("c"); },
                [] (juce::AudioPluginInstance& p)
                { return savedAttribute (p, "slotPresetB") == savedAttribute (p, "slotPresetA"); },
                1 },
            { "a click on > steps again", [] (RealXInput& in, juce::Point<int> at)
                { in.click (at + nextPresetButton); },
                [] (juce::AudioPluginInstance& p)
                { return savedAttribute (p, "slotPresetB") != savedAttribute (p, "slotPresetA"); },
                1 },
            { "the B key toggles bypass, a parameter", [] (RealXInput& in, juce::Point<int>)
                { in.pressKey ("b"); },
                [&] (juce::AudioPluginInstance&)
                { return heard.parameterChanges() > parametersBefore; },
                0 },
            { "the info panel opens", [] (RealXInput& in, juce::Point<int> at)
                { in.click (at + infoPanelToggle); },
                nullptr, 0 },
            { "its shortcut switch turns the shortcuts off", [] (RealXInput& in, juce::Point<int> at)
                { in.click (at + shortcutsSwitch); },
                [] (juce::AudioPluginInstance& p)
                { return savedAttribute (p, "uiShortcutsEnabled") == "0"; },
                1 },
            { "and on again", [] (RealXInput& in, juce::Point<int> at)
                { in.click (at + shortcutsSwitch); },
                [] (juce::AudioPluginInstance& p)
                { return savedAttribute (p, "uiShortcutsEnabled") == "1"; },
                1 },
        };

        for (const auto& step : steps)
        {
            SCOPED_TRACE (step.action);
            const auto before = heard.stateChanges;
            parametersBefore = heard.parameterChanges();

            step.input (input, editor->getScreenPosition());

            if (step.done != nullptr)
                EXPECT_TRUE (MessageLoop::runUntil ([&]
                    { return step.done (*plugin); }))
                    << "the action did not happen";

            // A second notice of the same action would come right after the first.
            runMessageLoopFor (200);
            EXPECT_EQ (heard.stateChanges - before, step.heard);
        }

        loadProjectUnheard ("with the editor open");

        window.clearContentComponent();
        window.setVisible (false);
    }

    delete editor;

    loadProjectUnheard ("with the editor closed");
    EXPECT_TRUE (heard.stateChangesOnMessageThread);

    plugin->releaseResources();
    plugin.reset();
}
