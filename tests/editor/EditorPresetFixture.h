#pragma once

// A real processor and its editor over a preset library of their own, in a fresh user
// application-data folder, with what the preset tests read of them.

#include "engine/state/FactoryPresets.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/support/FreshAppDataFolder.h"
#include "ui/dialogs/PresetCalloutContent.h"

#include <vector>

namespace EditorTest
{
    class EditorPresets : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            // The processor builds its library in the user's application-data folder: give each
            // test a fresh one.
            ASSERT_TRUE (appData.isReady());
            PresetManager::resetFactoryInstallForTesting();
            EditorFixture::SetUp();
            ASSERT_TRUE (presets().isAChildOf (appData.vendorFolder()));
        }

        void TearDown() override
        {
            EditorFixture::TearDown();
            pump (20);
        }

        juce::File presets() const { return processor->presetManager->getPresetsRoot(); }

        /** A preset file made from a factory text with some values replaced. */
        void writePreset (const juce::String& relativePath, const char* factoryFile,
            std::initializer_list<std::pair<const char*, const char*>> replacements = {})
        {
            auto text = FactoryPresets::factoryPresetXml (factoryFile);

            for (const auto& [from, to] : replacements)
            {
                ASSERT_TRUE (text.contains (from)) << from;
                text = text.replace (from, to);
            }

            const auto file = presets().getChildFile (relativePath);
            file.getParentDirectory().createDirectory();
            ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
        }

        juce::String slotName (int slot)
        {
            juce::String names[2];
            processor->getSlotPresetNames (names[0], names[1]);
            return names[slot];
        }

        juce::CallOutBox* popupBox() { return dynamic_cast<juce::CallOutBox*> (editor->presetMenuBox.getComponent()); }

        ZelDialog::PresetCalloutContent* popupContent()
        {
            auto* box = popupBox();
            return box != nullptr && box->getNumChildComponents() > 0
                       ? dynamic_cast<ZelDialog::PresetCalloutContent*> (box->getChildComponent (0))
                       : nullptr;
        }

        /** The rows of a popup opened and closed again: every key listed, and the keys ticked. */
        void readPopupRows (std::vector<juce::String>& listed, std::vector<juce::String>& ticked)
        {
            listed.clear();
            ticked.clear();
            editor->showPresetMenu();
            ASSERT_NE (popupContent(), nullptr);

            for (const auto& row : popupContent()->visibleRows)
            {
                if (row.kind == PresetEntry::preset)
                    listed.push_back (row.key);

                if (row.isCurrent)
                    ticked.push_back (row.key);
            }

            editor->closePresetMenu();
            pump (5);
        }

        bool hoverLocked (BarButton& button) { return (bool) button.getProperties().getWithDefault ("menuHoverLock", false); }

        /** The open popup's box has been pinned in place again after its own layouts. */
        bool relocationsDone()
        {
            return editor->presetMenuRelocations.numPending() == 0 && (popupContent() == nullptr || popupContent()->boxRepins.numPending() == 0);
        }

        FreshAppDataFolder appData;
    };

    /** Everything a load may change: the processor's host state (both slots' values, names,
    baselines and dirty flags, and the slot that plays), every parameter, and the editor's
    copies of the slots and its display. */
    struct SlotsSeen
    {
        juce::MemoryBlock hostState;
        std::vector<float> parameters;
        juce::String names[2];
        bool dirty[2] {}, hasBaseline[2] {};
        std::vector<float> baselines;
        int activeSlot = -1;
        juce::String display;

        SlotsSeen (TrimbelAudioProcessor& processor, TrimbelAudioProcessorEditor& editor)
        {
            processor.getStateInformation (hostState);

            for (auto* parameter : processor.getParameters())
                parameters.push_back (parameter->getValue());

            for (int slot = 0; slot < 2; ++slot)
            {
                names[slot] = editor.cachedSlotPresetNames[slot];
                dirty[slot] = editor.mirroredSlotDirty[slot];
                hasBaseline[slot] = editor.mirroredSlotHasBaseline[slot];
                baselines.insert (baselines.end(), std::begin (editor.mirroredSlotBaselines[slot]), std::end (editor.mirroredSlotBaselines[slot]));
            }

            activeSlot = editor.activeSlot;
            display = editor.presetDisplayButton.getButtonText();
        }

        void expectEqual (const SlotsSeen& other) const
        {
            EXPECT_TRUE (hostState == other.hostState) << "the processor's slots changed";
            EXPECT_EQ (parameters, other.parameters);
            EXPECT_EQ (names[0], other.names[0]);
            EXPECT_EQ (names[1], other.names[1]);
            EXPECT_EQ (dirty[0], other.dirty[0]);
            EXPECT_EQ (dirty[1], other.dirty[1]);
            EXPECT_EQ (hasBaseline[0], other.hasBaseline[0]);
            EXPECT_EQ (hasBaseline[1], other.hasBaseline[1]);
            EXPECT_EQ (baselines, other.baselines);
            EXPECT_EQ (activeSlot, other.activeSlot);
            EXPECT_EQ (display, other.display);
        }
    };
} // namespace EditorTest
