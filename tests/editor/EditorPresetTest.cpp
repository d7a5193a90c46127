// The editor's preset browser against a real processor and a preset library in a temporary
// folder: stepping, loading with its fall-backs, the slot's name and baseline, and the popup.

#include "editor/PresetLoadFailureText.h"
#include "tests/editor/EditorPresetFixture.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/dialogs/DialogTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <thread>

using namespace EditorTest;

// Starting on "Factory/Default", seven clicks of ">" walk the other four factory presets, then the
// two user presets, then wrap back to "Factory/Default".
TEST_F (EditorPresets, NextStepsThroughFactoryThenUserPresetsAndWraps)
{
    // The user presets are written in the opposite order to the one expected. "Preset 2" must
    // still come before "Preset 10", so the list compares the numbers in names by value, not
    // character by character.
    writePreset ("User/Preset 10.zel", "Default.zel");
    writePreset ("User/Preset 2.zel", "Default.zel");
    // The fixture starts slot 0 on "Factory/Default", so the first click lands on the second
    // factory entry.
    ASSERT_EQ (editor->cachedSlotPresetNames[0], "Factory/Default");

    const char* expected[] { "Factory/Drumzilla Hug", "Factory/Glue Factory", "Factory/Punchy Pancakes", "Factory/Whisper Smasher",
        "User/Preset 2", "User/Preset 10", "Factory/Default" };

    // After each click, the editor's cached name and the processor's slot name are both checked,
    // so the two must agree after every step.
    for (auto* key : expected)
    {
        editor->buttonClicked (&editor->nextPresetButton);
        EXPECT_EQ (editor->cachedSlotPresetNames[0], key);
        EXPECT_EQ (slotName (0), key);
    }

    // "<" from the first entry wraps to the last; the keyboard command goes the same way.
    editor->handleCommandMessage (TrimbelAudioProcessorEditor::previousPresetCommandId);
    // "Factory/Default" is the first entry, so "<" wraps to the last entry, "User/Preset 10".
    EXPECT_EQ (editor->cachedSlotPresetNames[0], "User/Preset 10");
    // The display shows the name without its folder, with one space padding each side.
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Preset 10 ");
    editor->handleCommandMessage (TrimbelAudioProcessorEditor::nextPresetCommandId);
    EXPECT_EQ (editor->cachedSlotPresetNames[0], "Factory/Default");
}

// "User/C" has no file. It sorts between "User/B" and "User/D", so ">" gives "User/D" and "<"
// gives "User/B".
TEST_F (EditorPresets, AKeyThatIsNotListedStepsFromWhereItWouldBeListed)
{
    writePreset ("User/B.zel", "Default.zel");
    writePreset ("User/D.zel", "Default.zel");

    for (const auto& [direction, expected] : { std::pair (+1, "User/D"), std::pair (-1, "User/B") })
    {
        // Only the cached name is written, with no load, so only the step's starting point
        // changes.
        editor->cachedSlotPresetNames[0] = "User/C";
        editor->stepPreset (direction);
        EXPECT_EQ (editor->cachedSlotPresetNames[0], expected);
    }

    // A bare key steps from the listed preset it names.
    editor->cachedSlotPresetNames[0] = "B";
    // "B" matches the listed "User/B", so the step goes on from there to "User/D".
    editor->stepPreset (+1);
    EXPECT_EQ (editor->cachedSlotPresetNames[0], "User/D");

    // Past the end of the list, ">" wraps to the first entry.
    editor->cachedSlotPresetNames[0] = "User/Gone";
    // "User/Gone" sorts after "User/D", the last entry, so ">" wraps to "Factory/Default".
    editor->stepPreset (+1);
    EXPECT_EQ (editor->cachedSlotPresetNames[0], "Factory/Default");
}

TEST_F (EditorPresets, StepsVisitCaseVariantTwinsOncePerCycleEitherWayAndTickOnlyTheCurrentOne)
{
    writePreset ("User/Kick.zel", "Default.zel");
    writePreset ("User/kick.zel", "Default.zel", { { "id=\"inputGain\" value=\"0.0\"", "id=\"inputGain\" value=\"-4.0\"" } });

    // On a file system that ignores letter case, the second write replaces the first and only one
    // file exists.
    if (presets().getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles) < 2)
        GTEST_SKIP() << "the file system ignores letter case: the twins are one file";

    // `listed` counts every entry the steps can reach. Each direction takes 2 * listed steps, so
    // each key must come up exactly twice. For example, with five factory rows, listed is 7 and
    // each direction takes 14 steps.
    const int listed = (int) FactoryPresets::rows.size() + 2;
    std::vector<juce::String> rows, ticked;

    for (const int direction : { +1, -1 })
    {
        // A std::map keyed by juce::String compares case-sensitively, so "User/Kick" and
        // "User/kick" are counted apart.
        std::map<juce::String, int> visits;

        for (int i = 0; i < 2 * listed; ++i)
        {
            editor->stepPreset (direction);
            const auto key = editor->cachedSlotPresetNames[0];
            ++visits[key];
            EXPECT_EQ (slotName (0), key);

            if (key.equalsIgnoreCase ("User/Kick"))
            {
                // Only "User/kick" was written with an input gain of -4. This shows the step
                // loaded the file with exactly that letter case, not its twin.
                EXPECT_FLOAT_EQ (plainValue ("inputGain"), key == "User/kick" ? -4.0f : 0.0f) << key;
            }

            readPopupRows (rows, ticked);
            // Exactly one row may be ticked. If keys were compared ignoring case, both twins would
            // show a tick.
            EXPECT_EQ (ticked, std::vector<juce::String> { key });
        }

        // One map entry per listed key means no twin was skipped and none stood in for the other.
        EXPECT_EQ ((int) visits.size(), listed);

        for (const auto& [key, count] : visits)
            EXPECT_EQ (count, 2) << key << " over two cycles, direction " << direction;
    }
}

TEST_F (EditorPresets, ThePopupKeepsItsRowsUntilTheListIsRefreshedAndMovesTheTickWithTheCurrentPreset)
{
    std::vector<juce::String> rows, ticked;
    // `readPopupRows` fills `rows` with the listed keys and `ticked` with the key of each ticked
    // row.
    readPopupRows (rows, ticked);
    EXPECT_EQ (ticked, std::vector<juce::String> { "Factory/Default" });

    // A file added behind the editor's back shows after the next refresh (a save does one).
    writePreset ("User/Later.zel", "Default.zel");
    // The list is not scanned again on a step, so the new file stays absent while the tick moves
    // to the stepped-to preset.
    editor->stepPreset (+1);
    readPopupRows (rows, ticked);
    EXPECT_EQ (std::count (rows.begin(), rows.end(), "User/Later"), 0);
    EXPECT_EQ (ticked, std::vector<juce::String> { "Factory/Drumzilla Hug" });

    // A load by name also moves the tick.
    editor->loadPresetByName ("Factory/Glue Factory");
    readPopupRows (rows, ticked);
    EXPECT_EQ (ticked, std::vector<juce::String> { "Factory/Glue Factory" });

    // A refresh reads the folder again: "User/Later" appears once, and the tick stays on the
    // preset that plays.
    editor->refreshPresetList();
    readPopupRows (rows, ticked);
    EXPECT_EQ (std::count (rows.begin(), rows.end(), "User/Later"), 1);
    EXPECT_EQ (ticked, std::vector<juce::String> { "Factory/Glue Factory" });

    editor->loadPresetByName ("User/Later");
    readPopupRows (rows, ticked);
    EXPECT_EQ (ticked, std::vector<juce::String> { "User/Later" });
}

TEST_F (EditorPresets, ALoadSetsTheValuesNamesTheSlotAndTakesACleanBaseline)
{
    // The input gain is moved off its value and the editor's timer runs, so the load has a changed
    // value to overwrite.
    setParameter ("inputGain", -3.0f);
    editor->timerCallback();

    editor->loadPresetByName ("Factory/Whisper Smasher");

    // These two values come from the "Whisper Smasher" preset file and replace whatever the slot
    // held.
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), 6.0f);
    EXPECT_FLOAT_EQ (plainValue ("msDelayForPhase"), 0.25f);
    EXPECT_EQ (slotName (0), "Factory/Whisper Smasher");
    // The load takes a baseline and clears the dirty flag. The processor's atomics and the
    // editor's mirrors must agree.
    EXPECT_TRUE (processor->slotHasBaseline[0].load());
    EXPECT_FALSE (processor->slotDirty[0].load());
    EXPECT_TRUE (editor->mirroredSlotHasBaseline[0]);
    EXPECT_FALSE (editor->mirroredSlotDirty[0]);

    // The editor's mirrored baseline must equal the processor's, one tracked parameter at a time.
    for (int i = 0; i < ParameterIds::numTracked; ++i)
        EXPECT_EQ (editor->mirroredSlotBaselines[0][i], processor->slotBaselines[0][i].load()) << i;

    // The buttons show the loaded values at once, and the display flashes.
    EXPECT_EQ (editor->limiterModeButton.getButtonText(), "SAFE");
    EXPECT_EQ (editor->filterPlacementButton.getButtonText(), "FILTERS: POST");
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Whisper Smasher ");
    // The flash overlay covers the display button exactly, peaks at an alpha of 0.4, and has one
    // repeat left.
    EXPECT_TRUE (editor->presetFlashOverlay.isVisible());
    EXPECT_EQ (editor->presetFlashOverlay.getBounds(), editor->presetDisplayButton.getBounds());
    EXPECT_FLOAT_EQ (editor->presetFlashOverlay.peakAlpha, 0.4f);
    EXPECT_EQ (editor->presetFlashOverlay.repeatsLeft, 1);

    // Moving a tracked control afterwards marks the display dirty, once the processor's timer
    // has compared it.
    setParameter ("inputGain", 2.0f);
    // The dirty flag is set by the processor's timer, not by `setParameter`, so the test waits for
    // it. The editor's timer then copies it to the display as " * ".
    ASSERT_TRUE (pumpUntil ([this]
        { return processor->slotDirty[0].load(); }));

    editor->timerCallback();
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Whisper Smasher * ");
}

TEST_F (EditorPresets, ALoadIntoSlotBLeavesSlotAAlone)
{
    processor->prepareToPlay (48000.0, 512);
    // Selecting slot B makes it the active slot, so the following load goes into slot 1.
    editor->selectSlot (1);
    ASSERT_EQ (editor->activeSlot, 1);

    editor->loadPresetByName ("Factory/Glue Factory");
    EXPECT_EQ (slotName (1), "Factory/Glue Factory");
    // Slot A keeps its name, both in the processor and in the editor's cache. The display shows
    // only the active slot's preset.
    EXPECT_EQ (slotName (0), "Factory/Default");
    EXPECT_EQ (editor->cachedSlotPresetNames[0], "Factory/Default");
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Glue Factory ");
}

//==================================================================================================
// A preset that cannot be loaded changes nothing in either slot, and the user is told which.

namespace
{
    // The state a preset file is put in before the load under test.
    enum class PresetFile
    {
        ordinary,
        // The first half of the factory default's text, so the XML stops partway through.
        cutInHalf,
        // The factory default's text with its root tag renamed, so the XML parses but is not a
        // preset of this plug-in.
        otherRootTag,
        notXml,
        // Nothing is written at the key, so its file does not exist.
        missing,
        // `missing`, and "Factory/Default.zel" is deleted as well, so no default could stand in
        // for the missing preset.
        missingWithEveryFallback
    };

    // One parameter set. `name` becomes the test's name suffix, `key` is the preset asked for, and
    // `file` says how its file is prepared.
    struct LoadCase
    {
        const char* name;
        const char* key;
        PresetFile file;
    };
} // namespace

class PresetLoadOutcome : public EditorPresets,
                          public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P (PresetLoadOutcome, ARefusedPresetChangesNeitherSlotAndTheDialogNamesIt)
{
    const auto& c = GetParam();
    // The factory default's XML is the base from which each damaged user file is made.
    const auto defaultText = FactoryPresets::factoryPresetXml ("Default.zel");
    // The key plus ".zel" under the library folder; for example, "User/Half" becomes
    // "User/Half.zel".
    const auto userFile = presets().getChildFile (juce::String (c.key) + ".zel");

    switch (c.file)
    {
        // The key names a shipped factory preset, so nothing needs writing.
        case PresetFile::ordinary:
            break;
        case PresetFile::cutInHalf:
            ASSERT_TRUE (userFile.replaceWithText (defaultText.substring (0, defaultText.length() / 2)));
            break;
        case PresetFile::otherRootTag:
            ASSERT_TRUE (userFile.replaceWithText (defaultText.replace ("TRIMBELParamsV1", "OtherParams")));
            break;
        case PresetFile::notXml:
            ASSERT_TRUE (userFile.replaceWithText ("just some words"));
            break;
        case PresetFile::missing:
            break;
        case PresetFile::missingWithEveryFallback:
            ASSERT_TRUE (presets().getChildFile ("Factory/Default.zel").deleteFile());
            break;
    }

    // Slot A holds one preset; slot B plays another, edited, with bypass on.
    processor->prepareToPlay (48000.0, 512);
    ASSERT_TRUE (editor->loadPresetByName ("Factory/Glue Factory"));
    editor->selectSlot (1);
    ASSERT_TRUE (editor->loadPresetByName ("Factory/Whisper Smasher"));
    setParameter ("inputGain", 2.5f);
    setParameter ("bypassOn", 1.0f);
    // Wait until the processor's timer marks slot B dirty, then let the editor's timer bring the
    // mark to the display.
    ASSERT_TRUE (pumpUntil ([this]
        { return processor->slotDirty[1].load(); }));
    editor->timerCallback();
    // The flash is hidden so a later check can tell whether the failed load flashed.
    editor->presetFlashOverlay.setVisible (false);
    // A snapshot of both slots as the processor and the editor see them, compared after the load
    // and again after the dialog closes.
    const SlotsSeen before (*processor, *editor);
    ASSERT_EQ (before.display, " Whisper Smasher * ");

    const bool loaded = editor->loadPresetByName (c.key);

    // The one case that loads: it lands in slot B, the slot that plays. Slot A is untouched,
    // bypass stays at 1.0, and no dialog opens.
    if (c.file == PresetFile::ordinary)
    {
        EXPECT_TRUE (loaded);
        EXPECT_EQ (slotName (1), c.key) << "the slot that plays is named";
        EXPECT_EQ (slotName (0), "Factory/Glue Factory");
        EXPECT_EQ (editor->cachedSlotPresetNames[0], "Factory/Glue Factory");
        EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Punchy Pancakes ");
        EXPECT_FALSE (processor->slotDirty[1].load());
        EXPECT_TRUE (editor->presetFlashOverlay.isVisible());
        EXPECT_EQ (plainValue ("bypassOn"), 1.0f);
        EXPECT_EQ (editor->openDialogCount, 0);
        return;
    }

    // Every damaged or missing file is refused without a change to either slot and without a
    // flash.
    EXPECT_FALSE (loaded);
    SlotsSeen (*processor, *editor).expectEqual (before);
    EXPECT_FALSE (editor->presetFlashOverlay.isVisible());

    auto* message = DialogTest::topContent<ZelDialog::ConfirmContent> (*editor);
    ASSERT_NE (message, nullptr) << "the user is told";
    // Both missing cases get the "could not be found" text. The three damaged files get the "could
    // not be loaded" text.
    const auto expected = presetLoadFailureText (c.key, c.file == PresetFile::missing || c.file == PresetFile::missingWithEveryFallback);
    EXPECT_EQ (message->titleLabel.getText(), "Load Failed");
    EXPECT_EQ (message->titleLabel.getText(), expected.title);
    EXPECT_EQ (message->messageLabel.getText(), expected.message);
    EXPECT_TRUE (message->messageLabel.getText().contains ("\"" + juce::String (c.key) + "\"")) << "the dialog names the preset";
    // A hidden cancel button means a message to acknowledge, not a question.
    EXPECT_FALSE (message->cancelButton.isVisible());

    DialogTest::clickButton (message->confirmButton);
    EXPECT_EQ (editor->openDialogCount, 0);
    // Clicking the message away changes nothing either.
    SlotsSeen (*processor, *editor).expectEqual (before);
}

// Each instance is named from `LoadCase::name`. The two missing cases share a key, so their names
// are what tell them apart.
INSTANTIATE_TEST_SUITE_P (Files, PresetLoadOutcome,
    ::testing::Values (LoadCase { "ordinary", "Factory/Punchy Pancakes", PresetFile::ordinary },
        LoadCase { "cutInHalf", "User/Half", PresetFile::cutInHalf },
        LoadCase { "otherRootTag", "User/Other", PresetFile::otherRootTag },
        LoadCase { "notXml", "User/Words", PresetFile::notXml },
        LoadCase { "missing", "User/Gone", PresetFile::missing },
        LoadCase { "missingWithEveryFallback", "User/Gone", PresetFile::missingWithEveryFallback }),
    [] (const ::testing::TestParamInfo<LoadCase>& param)
    { return std::string (param.param.name); });

TEST (PresetLoadFailureTexts, NameThePresetAndSayWhyItDidNotLoad)
{
    // Each row pairs the `missing` flag with the full message expected for "User/Gone".
    const std::tuple<bool, const char*> table[] {
        { true, "\"User/Gone\" could not be found in the preset folder." },
        { false, "\"User/Gone\" could not be loaded. The file cannot be read or is not a preset of this plug-in." },
    };

    for (const auto& [missing, message] : table)
    {
        const auto text = presetLoadFailureText ("User/Gone", missing);
        EXPECT_EQ (text.title, "Load Failed") << missing;
        EXPECT_EQ (text.message, message) << missing;
    }
}

TEST_F (EditorPresets, OnlyAnEmptyKeyFallsBackToFactoryDefaultThenToDefault)
{
    // The user's "Default" is given an input gain of 3.0, so it can be told apart from the factory
    // default's 0.0.
    writePreset ("User/Default.zel", "Default.zel", { { "\"inputGain\" value=\"0.0\"", "\"inputGain\" value=\"3.0\"" } });

    // An empty key asks for no particular preset: "Factory/Default" is loaded and names the slot.
    setParameter ("inputGain", -5.0f);
    // A key of only spaces counts as empty, so the fall-back applies.
    EXPECT_TRUE (editor->loadPresetByName ("  "));
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), 0.0f);
    EXPECT_EQ (slotName (0), "Factory/Default");
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default ");

    // Without the factory default the user's "Default" is next, and the slot takes the bare name.
    ASSERT_TRUE (presets().getChildFile ("Factory/Default.zel").deleteFile());
    setParameter ("inputGain", -5.0f);
    // With "Factory/Default.zel" deleted, an empty key reaches "User/Default". The slot is named
    // "Default", not "User/Default".
    EXPECT_TRUE (editor->loadPresetByName ({}));
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), 3.0f);
    EXPECT_EQ (slotName (0), "Default");
    EXPECT_EQ (editor->cachedSlotPresetNames[0], "Default");

    // A key asked for by name never falls back.
    setParameter ("inputGain", -5.0f);
    // Asked for by name, the deleted factory default and a missing user preset both fail. The gain
    // stays at -5 and the slot keeps its name.
    EXPECT_FALSE (editor->loadPresetByName ("Factory/Default"));
    EXPECT_FALSE (editor->loadPresetByName ("User/Deleted"));
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), -5.0f);
    EXPECT_EQ (slotName (0), "Default");
}

TEST_F (EditorPresets, WithNeitherDefaultNothingLoadsAndTheSlotKeepsItsName)
{
    ASSERT_TRUE (presets().getChildFile ("Factory/Default.zel").deleteFile());
    // The slot is named directly, so the test can show that a failed load leaves this name in
    // place.
    processor->setSlotPresetName (0, "User/Kept");
    setParameter ("inputGain", -5.0f);

    // Naming the slot after another preset would give the values a name that is not theirs.
    EXPECT_FALSE (editor->loadPresetByName ("User/Deleted"));
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), -5.0f);
    EXPECT_EQ (slotName (0), "User/Kept");
    EXPECT_FALSE (editor->presetFlashOverlay.isVisible());
    // The one open dialog is the failure message.
    EXPECT_EQ (editor->openDialogCount, 1);

    // The list still offers "Factory/Default" (last, since it was added), and stepping reaches it.
    editor->refreshPresetList();
    ASSERT_FALSE (editor->presetList.empty());
    // After a refresh, "Factory/Default" is still offered, even though its file was deleted.
    EXPECT_EQ (editor->presetList.back().key, "Factory/Default");

    // With an empty library there is nothing to load either.
    presets().deleteRecursively();
    editor->refreshPresetList();
    EXPECT_FALSE (editor->loadPresetByName ("User/Deleted"));
    EXPECT_EQ (slotName (0), "User/Kept");
}

TEST_F (EditorPresets, WithoutAPresetManagerNothingHappens)
{
    // With the editor's preset manager cleared, stepping and loading change neither the values nor
    // the slot name, and the list stays empty.
    editor->presetManager = nullptr;
    setParameter ("inputGain", -5.0f);

    editor->stepPreset (+1);
    editor->loadPresetByName ("Factory/Glue Factory");
    EXPECT_FLOAT_EQ (plainValue ("inputGain"), -5.0f);
    EXPECT_EQ (slotName (0), "Factory/Default");
    EXPECT_TRUE (editor->presetList.empty());

    // The popup offers the default under "User Presets".
    editor->showPresetMenu();
    ASSERT_NE (popupContent(), nullptr);
    // Five rows, of which only the first two are checked here: the "User Presets" header, then
    // "Factory/Default".
    ASSERT_EQ (popupContent()->getNumRows(), 5);
    EXPECT_EQ (popupContent()->visibleRows[0].key, "User Presets");
    EXPECT_EQ (popupContent()->visibleRows[1].key, "Factory/Default");
}

TEST_F (EditorPresets, ALoadKeepsAnOpenDialogInFront)
{
    // A plain child component is registered as the open top dialog, with the open-dialog count at
    // one.
    juce::Component dialog;
    editor->addAndMakeVisible (dialog);
    editor->openDialogCount = 1;
    editor->topDialog = &dialog;

    editor->loadPresetByName ("Factory/Glue Factory");
    // After the load, the dialog is still the editor's last child, so it is drawn above everything
    // the load updated.
    EXPECT_EQ (editor->getIndexOfChildComponent (&dialog), editor->getNumChildComponents() - 1);

    // The editor's dialog state is reset and the local component detached before it goes out of
    // scope.
    editor->openDialogCount = 0;
    editor->topDialog = nullptr;
    editor->removeChildComponent (&dialog);
}

TEST_F (EditorPresets, OnlyAUsersPressFlashesTheSwitchesThatSlotsAndPresetsChange)
{
    processor->prepareToPlay (48000.0, 256);
    auto& flash = editor->buttonFlashOverlay;
    // The flash counts as over a button only when it is visible, shares the button's parent, and
    // has the button's bounds.
    const auto flashedOver = [&flash] (juce::Component& button)
    {
        return flash.isVisible() && flash.getParentComponent() == button.getParentComponent()
               && flash.getBounds() == button.getBounds();
    };

    // Slot B holds PH, FILTERS and STEREO switched; slot A the defaults.
    editor->selectSlot (1);

    // These switches are set while slot B is active, so only slot B holds them.
    for (auto* id : { "wetPolarity", "filterButton", "channelMode" })
        setParameter (id, 1.0f);

    // Back on slot A, the editor's timer refreshes the labels. "PH 0" confirms slot A has the
    // defaults.
    editor->selectSlot (0);
    editor->timerCallback();
    ASSERT_EQ (editor->phaseButton.getButtonText(), "PH 0");

    // The user's click on B flashes B alone; the labels follow the switches it changed.
    flash.setVisible (false);
    // `click` presses the button as a user would. Slot B's switches then reach the labels after
    // the next timer call.
    click (editor->slotBButton);
    editor->timerCallback();
    EXPECT_TRUE (flashedOver (editor->slotBButton));
    EXPECT_EQ (editor->phaseButton.getButtonText(), "PH 180");
    EXPECT_EQ (editor->filterPlacementButton.getButtonText(), "FILTERS: POST");
    EXPECT_EQ (editor->channelModeButton.getButtonText(), "DUAL MONO");

    // A preset load that switches them back flashes none of them.
    flash.setVisible (false);
    // Slot B is active, so "Factory/Default" loads there and turns the switches back, with no
    // flash.
    editor->loadPresetByName ("Factory/Default");
    editor->timerCallback();
    EXPECT_FALSE (flash.isVisible());
    EXPECT_EQ (editor->phaseButton.getButtonText(), "PH 0");
    EXPECT_EQ (editor->channelModeButton.getButtonText(), "STEREO");

    // A press of the user's own still flashes the switch.
    click (editor->phaseButton);
    EXPECT_TRUE (flashedOver (editor->phaseButton));
    EXPECT_EQ (plainValue ("wetPolarity"), 1.0f);
}

TEST_F (EditorPresets, ThePopupOpensBelowTheTopBarAndTogglesWithABlock)
{
    editor->togglePresetMenu();
    auto* box = popupBox();
    ASSERT_NE (box, nullptr);
    // The box is a modal child of the editor, not a separate desktop window.
    EXPECT_EQ (box->getParentComponent(), editor.get());
    EXPECT_TRUE (box->isCurrentlyModal());

    // Factory folder, five presets, separator, save, delete.
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (54, 55, 406, 260));
    ASSERT_TRUE (pumpUntil ([this]
        { return relocationsDone(); }));
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (54, 55, 406, 260)) << "after the relocation jobs";

    // While the popup is open, the three preset buttons are held in their hover state at full
    // strength.
    for (auto* button : { &editor->previousPresetButton, &editor->presetDisplayButton, &editor->nextPresetButton })
    {
        EXPECT_TRUE (hoverLocked (*button));
        EXPECT_EQ (button->hoverTo, 1.0f);
    }

    // The current preset is ticked, and delete does not act on a factory preset.
    ASSERT_NE (popupContent(), nullptr);
    EXPECT_FALSE (popupContent()->deleteEnabled);
    // Row 0 is the Factory header, so the ticked "Factory/Default" is row 1.
    EXPECT_EQ (popupContent()->listBox.getSelectedRow(), 1);

    // A second toggle closes it; a third within 220 ms does nothing.
    const juce::Component::SafePointer<juce::CallOutBox> safeBox (box);
    // The second toggle clears `presetMenuBox` at once and releases the hover lock. The box itself
    // is deleted later.
    editor->togglePresetMenu();
    EXPECT_EQ (editor->presetMenuBox, nullptr);
    EXPECT_FALSE (hoverLocked (editor->presetDisplayButton));
    // This toggle arrives within the block and leaves the menu closed.
    editor->handleCommandMessage (TrimbelAudioProcessorEditor::togglePresetMenuCommandId);
    EXPECT_EQ (editor->presetMenuBox, nullptr);

    EXPECT_TRUE (pumpUntil ([&safeBox]
        { return safeBox == nullptr; }))
        << "the dismissed box is deleted";

    // Moving the block into the past lets the next toggle open the popup.
    editor->presetMenuReopenBlockedUntilMs = juce::Time::getMillisecondCounter() - 1;
    editor->handleCommandMessage (TrimbelAudioProcessorEditor::togglePresetMenuCommandId);
    EXPECT_NE (popupBox(), nullptr);
}

TEST_F (EditorPresets, ALongListMakesATallerPopupAndUserPresetsCanBeDeleted)
{
    for (int i = 1; i <= 6; ++i)
        writePreset ("User/Mine " + juce::String (i) + ".zel", "Default.zel");

    // The rows are the Factory header, five factory presets, the User header, then "Mine 1" to
    // "Mine 6", so "Mine 3" is row 9.
    editor->loadPresetByName ("User/Mine 3");
    editor->showPresetMenu();
    ASSERT_NE (popupBox(), nullptr);
    // Sixteen rows at 28 pixels plus 8 would need 456 pixels, but the box is 400 tall.
    EXPECT_EQ (popupBox()->getBounds(), juce::Rectangle<int> (54, 55, 406, 400));
    EXPECT_TRUE (popupContent()->deleteEnabled);
    EXPECT_EQ (popupContent()->listBox.getSelectedRow(), 9);
}

TEST_F (EditorPresets, ChoosingARowLoadsItAndClosesThePopup)
{
    editor->showPresetMenu();
    auto* content = popupContent();
    ASSERT_NE (content, nullptr);
    const juce::Component::SafePointer<juce::CallOutBox> safeBox (popupBox());

    // Row 3 is the third factory preset: the header, "Default", "Drumzilla Hug", then "Glue
    // Factory".
    ASSERT_EQ (content->visibleRows[3].key, "Factory/Glue Factory");
    content->listBoxItemClicked (3, UiTest::mouseAt (*content, { 10.0f, 10.0f }));

    // The click loads the row and clears `presetMenuBox` at once. The box is deleted afterwards.
    EXPECT_EQ (slotName (0), "Factory/Glue Factory");
    EXPECT_EQ (editor->presetMenuBox, nullptr);
    EXPECT_FALSE (hoverLocked (editor->nextPresetButton));
    EXPECT_TRUE (pumpUntil ([&safeBox]
        { return safeBox == nullptr; }));
}

TEST_F (EditorPresets, ACollapsedFolderStaysCollapsedWhenThePopupOpensAgain)
{
    writePreset ("User/Mine.zel", "Default.zel");
    editor->showPresetMenu();
    ASSERT_NE (popupContent(), nullptr);
    // With one user preset, 11 rows: the Factory header, five presets, the User header, "Mine",
    // the separator, save, and delete.
    ASSERT_EQ (popupContent()->getNumRows(), 11);

    // Clicking the Factory header folds its five presets away, leaving 6 rows and a height of 6 *
    // 28 + 8 = 176.
    popupContent()->listBoxItemClicked (0, UiTest::mouseAt (*popupContent(), { 10.0f, 10.0f }));
    EXPECT_EQ (popupContent()->getNumRows(), 6);
    EXPECT_EQ (popupBox()->getBounds(), juce::Rectangle<int> (54, 55, 406, 6 * 28 + 8));
    // The fold state is kept in the editor's `folderExpanded`, not in the popup, so it outlives
    // the popup.
    EXPECT_FALSE (editor->folderExpanded["Factory"]);

    editor->closePresetMenu();
    // Events are pumped so the closed box is gone before a new one opens.
    pump (40);
    editor->showPresetMenu();
    ASSERT_NE (popupContent(), nullptr);
    EXPECT_EQ (popupContent()->getNumRows(), 6);
    EXPECT_EQ (popupBox()->getHeight(), 6 * 28 + 8);
}

TEST_F (EditorPresets, AClickOutsideClosesThePopupAndReleasesTheHoverLock)
{
    editor->showPresetMenu();
    auto* box = popupBox();
    ASSERT_NE (box, nullptr);

    // What the framework does for a click outside the box.
    box->exitModalState (0);
    box->setVisible (false);
    // The cleanup after a dismissal runs asynchronously, so the test waits for both the pointer
    // and the hover lock to clear.
    ASSERT_TRUE (pumpUntil ([this]
        { return editor->presetMenuBox == nullptr && !hoverLocked (editor->presetDisplayButton); }));

    EXPECT_EQ (editor->presetMenuBox, nullptr);
    EXPECT_FALSE (hoverLocked (editor->presetDisplayButton));
    EXPECT_FALSE (hoverLocked (editor->previousPresetButton));

    // Closed this way, it opens again at once.
    editor->togglePresetMenu();
    EXPECT_NE (popupBox(), nullptr);
}

TEST_F (EditorPresets, ClosingTheEditorWithThePopupOpenLeavesNothingBehind)
{
    editor->showPresetMenu();
    const juce::Component::SafePointer<juce::CallOutBox> safeBox (popupBox());
    ASSERT_NE (safeBox, nullptr);

    // Destroying the editor while the popup is open must still delete the box.
    destroyEditor();
    EXPECT_TRUE (pumpUntil ([&safeBox]
        { return safeBox == nullptr; }));
}

TEST_F (EditorPresets, ClosingFromAnotherThreadIsPostedToTheMessageThread)
{
    editor->showPresetMenu();
    ASSERT_NE (popupBox(), nullptr);

    // Called off the message thread, `closePresetMenu` does not close the box before returning.
    // The close happens once the message loop runs.
    std::thread other ([this]
        { editor->closePresetMenu(); });
    other.join();
    EXPECT_NE (editor->presetMenuBox, nullptr);

    EXPECT_TRUE (pumpUntil ([this]
        { return editor->presetMenuBox == nullptr; }));
}

TEST_F (EditorPresets, OpenPopupRendersOverTheEditor)
{
    writePreset ("User/Preset 2.zel", "Default.zel");
    writePreset ("User/Preset 10.zel", "Default.zel");
    editor->loadPresetByName ("Factory/Glue Factory");
    editor->presetFlashOverlay.setVisible (false);
    editor->showPresetMenu();
    auto* box = popupBox();
    ASSERT_NE (box, nullptr);
    // The opening animation is cancelled so the box is rendered in its final place.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
    ASSERT_TRUE (pumpUntil ([this]
        { return relocationsDone(); }));

    const auto image = renderToPng (*editor, "editor_preset_popup");
    const auto area = box->getBounds();

    // The card is grey, not the dark background, and the current row's highlight is near-black.
    const auto card = image.getPixelAt (area.getRight() - 20, area.getY() + 4 + 2 * 28 + 14);
    const auto current = image.getPixelAt (area.getRight() - 20, area.getY() + 4 + 3 * 28 + 14);
    EXPECT_GT (card.getPerceivedBrightness(), 0.2f);
    EXPECT_LT (current.getPerceivedBrightness(), 0.15f);
}

TEST_F (EditorPresets, SaveAndDeleteRowsCloseThePopupAndOpenTheirDialogs)
{
    writePreset ("User/Mine.zel", "Default.zel");
    editor->loadPresetByName ("User/Mine");

    // `fromEnd` counts rows from the bottom: 2 is "Save Preset" and 1 is "Delete Current Preset".
    // Each click must close the popup at once.
    const auto clickLastRows = [this] (int fromEnd)
    {
        editor->showPresetMenu();
        auto* content = popupContent();
        ASSERT_NE (content, nullptr);
        content->listBoxItemClicked (content->getNumRows() - fromEnd, UiTest::mouseAt (*content, { 10.0f, 10.0f }));
        EXPECT_EQ (editor->presetMenuBox, nullptr);
        pump (40);
    };

    clickLastRows (2); // "Save Preset"
    EXPECT_EQ (editor->openDialogCount, 1);
    // The save dialog is dismissed and events pumped, so the delete row starts with no dialog
    // open.
    editor->dismissDialog (editor->topDialog.getComponent());
    pump (20);
    ASSERT_EQ (editor->openDialogCount, 0);

    // "User/Mine" is a user preset, so the delete row opens a confirmation question.
    clickLastRows (1); // "Delete Current Preset" on a user preset asks first
    EXPECT_EQ (editor->openDialogCount, 1);
}
