// What opening the preset popup costs the message thread as the library grows: the rows built from
// a key list alone, and the editor's whole opening (first, with the folder scan, and later).
// Run one family with e.g. --benchmark_filter=presetPopup.

#include "editor/PresetList.h"
#include "editor/TrimbelAudioProcessorEditor.h"
#include "engine/TrimbelAudioProcessor.h"
#include "engine/state/PresetManager.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace
{
    /** n user keys like a grown library: a few folders, mixed letter case and numbered names. */
    juce::StringArray makeKeys (int n)
    {
        static const char* const words[] { "Kick", "snare", "Vocal", "bass", "Glue", "room", "Bus", "Piano", "drums", "Lead" };
        static const char* const folders[] { "User", "User", "User", "User/Drums", "User/Mix", "Imported" };
        std::mt19937 random (11);
        juce::StringArray keys;

        for (int i = 0; i < n; ++i)
        {
            const auto& folder = folders[random() % std::size (folders)];
            keys.add (juce::String (folder) + "/" + words[random() % std::size (words)] + " " + words[random() % std::size (words)]
                      + " " + juce::String (i));
        }

        return keys;
    }

    /** A preset library of n files in a temporary folder, removed with the object. */
    struct Library
    {
        explicit Library (int n)
        {
            root.createDirectory();
            const auto presets = root.getChildFile ("Vendor/Product/Presets");

            for (const auto& key : makeKeys (n))
            {
                const auto file = presets.getChildFile (key + ".zel");
                file.getParentDirectory().createDirectory();
                file.replaceWithText ("<x/>");
            }
        }

        ~Library() { root.deleteRecursively(); }

        juce::File root { juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("trimbel-bench-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())) };
    };

    /** One library per size for the whole run: writing 10,000 files takes longer than the cases. */
    const Library& libraryOf (int n)
    {
        static std::map<int, std::unique_ptr<Library>> libraries;
        auto& library = libraries[n];

        if (library == nullptr)
            library = std::make_unique<Library> (n);

        return *library;
    }

    /** An editor on a real processor whose browser reads a library of n presets. */
    struct BrowserBench
    {
        explicit BrowserBench (int n)
        {
            PresetManager::resetFactoryInstallForTesting();
            manager = std::make_unique<PresetManager> (processor.apvts, "Vendor", "Product", nullptr, nullptr, nullptr, libraryOf (n).root);
            editor.reset (dynamic_cast<TrimbelAudioProcessorEditor*> (processor.createEditorIfNeeded()));
            editor->presetManager = manager.get();
            editor->presetListBuilt = false;
        }

        ~BrowserBench()
        {
            editor->closePresetMenu();
            settle();
            processor.editorBeingDeleted (editor.get());
            editor.reset();
        }

        void openAndClose()
        {
            editor->showPresetMenu();
            benchmark::DoNotOptimize (editor->presetMenuBox.getComponent());
            editor->closePresetMenu();
        }

        /** Lets the dismissed box go and the reopen block pass, outside the timed part. */
        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (1); }

        TrimbelAudioProcessor processor;
        std::unique_ptr<PresetManager> manager;
        std::unique_ptr<TrimbelAudioProcessorEditor> editor;
    };

    void presetRowsFromKeys (benchmark::State& state)
    {
        const auto n = (int) state.range (0);
        const auto keys = makeKeys (n);

        for (auto _ : state)
        {
            auto rows = PresetList::buildPresetRows (PresetList::buildPresetGroups (PresetList::buildPresetList (keys)), "User/Kick bass 7");
            benchmark::DoNotOptimize (rows.data());
        }

        state.SetComplexityN (n);
    }

    // The first opening also scans the folders, as it does in a new editor.
    void presetPopupFirstOpening (benchmark::State& state)
    {
        BrowserBench bench ((int) state.range (0));

        for (auto _ : state)
        {
            bench.editor->presetListBuilt = false;
            bench.openAndClose();

            state.PauseTiming();
            BrowserBench::settle();
            state.ResumeTiming();
        }

        state.SetComplexityN (state.range (0));
    }

    // Later openings, each for another current preset, as after a step or a load.
    void presetPopupLaterOpening (benchmark::State& state)
    {
        BrowserBench bench ((int) state.range (0));
        bench.openAndClose();
        BrowserBench::settle();
        const juce::String currentKeys[] { "Factory/Default", makeKeys (1)[0] };
        size_t next = 0;

        for (auto _ : state)
        {
            bench.editor->cachedSlotPresetNames[0] = currentKeys[next++ % std::size (currentKeys)];
            bench.openAndClose();

            state.PauseTiming();
            BrowserBench::settle();
            state.ResumeTiming();
        }

        state.SetComplexityN (state.range (0));
    }
} // namespace

BENCHMARK (presetRowsFromKeys)->RangeMultiplier (10)->Range (10, 10000)->Unit (benchmark::kMillisecond)->Complexity (benchmark::oNLogN);
BENCHMARK (presetPopupFirstOpening)->RangeMultiplier (10)->Range (10, 10000)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (presetPopupLaterOpening)->RangeMultiplier (10)->Range (10, 10000)->Unit (benchmark::kMillisecond)->Complexity();
