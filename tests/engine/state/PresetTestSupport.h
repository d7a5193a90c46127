#pragma once

#include "engine/params/ParameterLayout.h"
#include "engine/state/PresetManager.h"
#include "support/StubAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>

namespace PresetTestSupport
{
    /** The smallest processor that owns the plug-in's real parameter tree. */
    class TreeHost : public StubAudioProcessor
    {
    public:
        TreeHost()
            : apvts (*this, nullptr, "TRIMBELParamsV1", createParameterLayout())
        {
            apvts.state.setProperty ("filterOffSentinelsVersion", 1, nullptr);
        }

        juce::AudioProcessorValueTreeState apvts;
    };

    /** A temporary folder that stands in for the user's application-data folder. */
    struct TempLibrary
    {
        TempLibrary() { base.createDirectory(); }
        ~TempLibrary() { base.deleteRecursively(); }

        juce::File appData() const { return base.getChildFile ("appdata"); }
        juce::File presets() const { return appData().getChildFile ("Zelmor-TRIMBEL/TRIMBEL/Presets"); }

        // A random name: test processes run in parallel.
        juce::File base { juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("trimbel-presets-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())) };
    };

    /** Every file below a folder, hidden ones included, with its bytes; paths use "/" on every
        platform. */
    inline std::map<juce::String, juce::MemoryBlock> snapshot (const juce::File& folder)
    {
        std::map<juce::String, juce::MemoryBlock> files;

        for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        {
            juce::MemoryBlock bytes;
            f.loadFileAsData (bytes);
            files[f.getRelativePathFrom (folder).replaceCharacter ('\\', '/')] = bytes;
        }

        return files;
    }

    inline juce::String readText (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes.toString();
    }

    inline float normalised (juce::AudioProcessorValueTreeState& apvts, const char* id)
    {
        return apvts.getParameter (id)->getValue();
    }

    inline void setNormalised (juce::AudioProcessorValueTreeState& apvts, const char* id, float value)
    {
        apvts.getParameter (id)->setValueNotifyingHost (value);
    }

    /** A library in a temporary folder, managed for a real parameter tree; each test starts as a
        new process would, before any factory install. */
    class LibraryTest : public ::testing::Test
    {
    protected:
        LibraryTest() { PresetManager::resetFactoryInstallForTesting(); }

        std::unique_ptr<PresetManager> makeManager (PresetFileWriter writer = {})
        {
            return std::make_unique<PresetManager> (
                host.apvts, "Zelmor-TRIMBEL", "TRIMBEL", &restoreFlag, &ignoreFlag,
                [this] (const juce::String& key)
                { loadedKeys.add (key); },
                library.appData(), std::move (writer));
        }

        void writeFile (const juce::String& relativeToPresets, const juce::String& text)
        {
            const auto file = library.presets().getChildFile (relativeToPresets);
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (text, false, false, "\n")) << relativeToPresets;
        }

        TempLibrary library;
        TreeHost host;
        std::atomic<bool> restoreFlag { false }, ignoreFlag { false };
        juce::StringArray loadedKeys;
    };
} // namespace PresetTestSupport
