// The plug-in's own editor, opened by the host in a real top-level window on the desktop: the host
// attaches the plug-in's view to a native window, which only happens with a display.

#include "HostedPlugin.h"

#include <gtest/gtest.h>

TEST (HostedEditor, OpensInADesktopWindowAtItsSizeWhileTheAudioRuns)
{
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
        GTEST_SKIP() << "no DISPLAY: the editor needs a real window (tools/test.sh runs this under Xvfb)";

    constexpr int blockSize = 512;
    juce::String error;
    auto plugin = createHostedInstance (48000.0, blockSize, error);
    ASSERT_NE (plugin, nullptr) << error;
    ASSERT_TRUE (plugin->hasEditor());
    plugin->prepareToPlay (48000.0, blockSize);

    auto* editor = plugin->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);

    {
        // The window shows the editor without owning it: the editor must go before the instance,
        // and the window must go before the editor (the view is detached from its native parent).
        juce::DocumentWindow window ("TRIMBEL", juce::Colours::black, 0);
        window.setUsingNativeTitleBar (true);
        window.setContentNonOwned (editor, true);
        window.setVisible (true);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);

        EXPECT_TRUE (window.isOnDesktop());
        EXPECT_TRUE (editor->isShowing());
        EXPECT_EQ (editor->getWidth(), 512);
        EXPECT_EQ (editor->getHeight(), 528);

        // Audio keeps flowing while the editor is attached and its timers run.
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, 0.25f * std::sin (0.05f * (float) (i + 7 * channel)));
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
        EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.0f);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

        window.clearContentComponent();
        window.setVisible (false);
    }

    delete editor;
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);

    plugin->releaseResources();
    plugin.reset();
}
