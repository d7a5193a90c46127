#include "engine/TrimbelAudioProcessor.h"
#include "engine/state/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    struct CountingListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    };

    juce::File homePresets()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
            .getChildFile (".config/Zelmor-TRIMBEL/TRIMBEL/Presets");
    }
} // namespace

// The test run's HOME is a folder of the build tree, never the real one.
TEST (ProcessorPresets, AProcessorBuildsTheLibraryInTheUsersFolderAndStartsOnDefault)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    ASSERT_TRUE (home.getFileName() == "test-home") << home.getFullPathName();

    PresetManager::resetFactoryInstallForTesting();
    TrimbelAudioProcessor processor;

    ASSERT_NE (processor.presetManager, nullptr);
    EXPECT_EQ (processor.presetManager->getPresetsRoot(), homePresets());

    for (const auto& row : FactoryPresets::rows)
        EXPECT_EQ (homePresets().getChildFile ("Factory").getChildFile (row.fileName).loadFileAsString(),
            FactoryPresets::buildPresetXml (row))
            << row.fileName;

    EXPECT_EQ (processor.apvts.getParameter ("hpfHz")->getCurrentValueAsText(), "OFF");
    EXPECT_EQ (processor.apvts.getParameter ("lpfHz")->getCurrentValueAsText(), "OFF");
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("divuPedalSensitivity")->load(), 5.0f);

    // The start-up load names slot A and gives it a clean baseline.
    juce::String nameA, nameB;
    processor.getSlotPresetNames (nameA, nameB);
    EXPECT_EQ (nameA, "Factory/Default");
    EXPECT_TRUE (processor.slotHasBaseline[0].load());
    EXPECT_FALSE (processor.slotDirty[0].load());
    EXPECT_FALSE (processor.slotHasBaseline[1].load());
}

TEST (ProcessorPresets, LoadingAPresetPostsAChangeWithTheRestoreFlagsDown)
{
    TrimbelAudioProcessor processor;
    CountingListener listener;
    processor.addChangeListener (&listener);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    listener.calls = 0;

    auto& presets = *processor.presetManager;
    presets.loadPresetFile (presets.resolvePresetFile ("Factory/Whisper Smasher"));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

    EXPECT_EQ (listener.calls, 1);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("inputGain")->load(), 6.0f);
    processor.removeChangeListener (&listener);
}

#if !JUCE_WINDOWS
TEST (ProcessorPresets, WithoutAHomeFolderTheProcessorRunsWithoutALibraryAndCreatesNothing)
{
    const juce::String savedHome (std::getenv ("HOME"));
    const auto missing = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("trimbel-no-home", {});

    for (const auto& home : { juce::String(), missing.getFullPathName() })
    {
        ::setenv ("HOME", home.toRawUTF8(), 1);

        {
            TrimbelAudioProcessor processor;
            EXPECT_EQ (processor.presetManager->getPresetsRoot(), juce::File()) << home;
            EXPECT_TRUE (processor.presetManager->listPresetKeys().isEmpty()) << home;
            EXPECT_EQ (processor.presetManager->saveUserPreset ("Kick").code, PresetSaveResult::folderError) << home;

            // Nothing was loaded, so the tree keeps the encoding marker it was built with.
            EXPECT_EQ ((int) processor.apvts.state.getProperty ("filterOffSentinelsVersion"), 1) << home;
            EXPECT_EQ (processor.apvts.getParameter ("hpfHz")->getCurrentValueAsText(), "OFF") << home;
        }

        EXPECT_FALSE (missing.exists());
    }

    ::setenv ("HOME", savedHome.toRawUTF8(), 1);
}

TEST (ProcessorPresets, AnExistingHomeWithoutConfigGetsTheWholeLibrary)
{
    const juce::String savedHome (std::getenv ("HOME"));
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("trimbel-fresh-home", {});
    ASSERT_TRUE (home.createDirectory());
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        PresetManager::resetFactoryInstallForTesting();
        TrimbelAudioProcessor processor;
        EXPECT_EQ (processor.presetManager->getPresetsRoot(), home.getChildFile (".config/Zelmor-TRIMBEL/TRIMBEL/Presets"));
        EXPECT_TRUE (home.getChildFile (".config/Zelmor-TRIMBEL/TRIMBEL/Presets/Factory/Default.zel").existsAsFile());
        EXPECT_TRUE (home.getChildFile (".config/Zelmor-TRIMBEL/TRIMBEL/Presets/User").isDirectory());
    }

    ::setenv ("HOME", savedHome.toRawUTF8(), 1);
    home.deleteRecursively();
}
#endif
