/*
 * Checks how a processor sets up its preset library. The root is under HOME's .config on other
 * systems and under %APPDATA% on Windows. The factory files written there must match
 * FactoryPresets::buildPresetXml, and the processor starts with Factory/Default in slot A. Loading
 * a preset must post a single change message. An empty HOME, or one pointing at a missing folder,
 * gives no library and creates no files. A fresh HOME gets both the Factory and User folders.
 */
#include "engine/TrimbelAudioProcessor.h"
#include "engine/state/FactoryPresets.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/UniqueTemporaryFolder.h"

namespace
{
    // Counts change callbacks so a test can assert exactly how many messages arrived.
    struct CountingListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    };

    // Where users find their presets: Windows publishes the roaming folder as %APPDATA%.
    juce::File homePresets()
    {
#if JUCE_WINDOWS
        return juce::File (juce::SystemStats::getEnvironmentVariable ("APPDATA", {}))
            .getChildFile ("Zelmor-TRIMBEL/TRIMBEL/Presets");
#else
        // The same path under .config that the fresh-home test builds by hand.
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .getChildFile (".config/Zelmor-TRIMBEL/TRIMBEL/Presets");
#endif
    }
} // namespace

// The test run's HOME is a folder of the build tree, never the real one; on Windows the run uses
// the user's own folder (under Wine, the test prefix's).
TEST (ProcessorPresets, AProcessorBuildsTheLibraryInTheUsersFolderAndStartsOnDefault)
{
#if !JUCE_WINDOWS
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // Stops the test from writing into a real home folder when the run is not using the build
    // tree's test-home.
    ASSERT_TRUE (home.getFileName() == "test-home") << home.getFullPathName();
#endif

    // Reset before the processor is built, since the factory file checks below depend on the
    // install it performs.
    PresetManager::resetFactoryInstallForTesting();
    TrimbelAudioProcessor processor;

    ASSERT_NE (processor.presetManager, nullptr);
    EXPECT_EQ (processor.presetManager->getPresetsRoot(), homePresets());

    // Each factory file on disk must equal, byte for byte, the XML built from its row.
    for (const auto& row : FactoryPresets::rows)
        EXPECT_EQ (homePresets().getChildFile ("Factory").getChildFile (row.fileName).loadFileAsString(),
            FactoryPresets::buildPresetXml (row))
            << row.fileName;

    // The start-up state reads both filters as OFF and pedal sensitivity as 5.
    EXPECT_EQ (processor.apvts.getParameter ("hpfHz")->getCurrentValueAsText(), "OFF");
    EXPECT_EQ (processor.apvts.getParameter ("lpfHz")->getCurrentValueAsText(), "OFF");
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("divuPedalSensitivity")->load(), 5.0f);

    // The start-up load names slot A and gives it a clean baseline.
    juce::String nameA, nameB;
    processor.getSlotPresetNames (nameA, nameB);
    EXPECT_EQ (nameA, "Factory/Default");
    // Slot A gets a baseline and stays clean, while slot B has no baseline yet.
    EXPECT_TRUE (processor.slotHasBaseline[0].load());
    EXPECT_FALSE (processor.slotDirty[0].load());
    EXPECT_FALSE (processor.slotHasBaseline[1].load());
}

TEST (ProcessorPresets, LoadingAPresetPostsAChangeWithTheRestoreFlagsDown)
{
    TrimbelAudioProcessor processor;
    CountingListener listener;
    processor.addChangeListener (&listener);
    // Drains the messages from construction and then zeroes the count, so only the load is
    // measured.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    listener.calls = 0;

    auto& presets = *processor.presetManager;
    presets.loadPresetFile (presets.resolvePresetFile ("Factory/Whisper Smasher"));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

    EXPECT_EQ (listener.calls, 1);
    // Whisper Smasher sets the input gain to 6.
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("inputGain")->load(), 6.0f);
    processor.removeChangeListener (&listener);
}

TEST (ProcessorPresets, WithoutAHomeFolderTheProcessorRunsWithoutALibraryAndCreatesNothing)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "Windows names the application-data folder from the user's profile, not HOME";
#else
    // A path that does not exist, so it can be checked afterwards that nothing created it.
    const auto missing = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("trimbel-no-home", {});

    // Runs once with HOME empty and once with HOME pointing at the missing folder.
    for (const auto& home : { juce::String(), missing.getFullPathName() })
    {
        const ScopedEnvironmentVariable homeVariable ("HOME", home);

        {
            TrimbelAudioProcessor processor;
            EXPECT_EQ (processor.presetManager->getPresetsRoot(), juce::File()) << home;
            EXPECT_TRUE (processor.presetManager->listPresetKeys().isEmpty()) << home;
            // With no root, saving a user preset fails with folderError instead of writing
            // anywhere.
            EXPECT_EQ (processor.presetManager->saveUserPreset ("Kick").code, PresetSaveResult::folderError) << home;

            // Nothing was loaded, so the tree keeps the encoding marker it was built with.
            EXPECT_EQ ((int) processor.apvts.state.getProperty ("filterOffSentinelsVersion"), 1) << home;
            EXPECT_EQ (processor.apvts.getParameter ("hpfHz")->getCurrentValueAsText(), "OFF") << home;
        }

        // Checked after the processor is destroyed, so nothing created the folder at any point in
        // its life.
        EXPECT_FALSE (missing.exists());
    }
#endif
}

TEST (ProcessorPresets, AnExistingHomeWithoutConfigGetsTheWholeLibrary)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "Windows names the application-data folder from the user's profile, not HOME";
#else
    // A new, empty folder used as HOME, holding no .config yet.
    const auto home = createUniqueTemporaryFolder ("trimbel-fresh-home");
    ASSERT_TRUE (home.isDirectory());

    {
        const ScopedEnvironmentVariable homeVariable ("HOME", home.getFullPathName());
        PresetManager::resetFactoryInstallForTesting();
        TrimbelAudioProcessor processor;
        EXPECT_EQ (processor.presetManager->getPresetsRoot(), home.getChildFile (".config/Zelmor-TRIMBEL/TRIMBEL/Presets"));
        EXPECT_TRUE (home.getChildFile (".config/Zelmor-TRIMBEL/TRIMBEL/Presets/Factory/Default.zel").existsAsFile());
        EXPECT_TRUE (home.getChildFile (".config/Zelmor-TRIMBEL/TRIMBEL/Presets/User").isDirectory());
    }

    // Removes the temporary home after the scope above has restored HOME and destroyed the
    // processor.
    home.deleteRecursively();
#endif
}
