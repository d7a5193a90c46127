// What a host hears while a user works in the plug-in's editor, through the built bundle and
// JUCE's VST3 hosting, with real clicks and key presses: each action that changes what the host
// saves without moving a parameter reaches the host once as a non-parameter state change (VST3
// setDirty, which JUCE's hosting reports as such); the first load, the editor opening and the
// host's own state loads never do.

#include "ComponentState.h"
#include "EditorRealInputFixture.h"

namespace
{
    /** An attribute of the plug-in's own state element in the host's chunk of the instance. */
    juce::String savedAttribute (juce::AudioPluginInstance& plugin, const char* name)
    {
        juce::MemoryBlock chunk;
        plugin.getStateInformation (chunk);
        const auto component = componentStateFromHostChunk (chunk);
        const auto state = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
        return state != nullptr ? state->getStringAttribute (name) : juce::String();
    }

    // Where the editor draws what the steps below press.
    const juce::Point<int> emptyPanelArea { 256, 470 };
    const juce::Point<int> slotAButton { 403, 32 };
    const juce::Point<int> nextPresetButton { 361, 32 };
    const juce::Point<int> infoPanelToggle { 80, 32 };
    const juce::Point<int> shortcutsSwitch { 128, 320 };
    const juce::Point<int> slotBButton { 437, 32 };
    const juce::Point<int> presetDisplay { 256, 32 };

    // The A/B state menu opens below the slot's button, in rows of 32 pixels from y 53: copy,
    // copy state, paste state, reset.
    juce::Point<int> stateMenuItem (int slot, int row)
    {
        return { (slot == 0 ? 323 : 336) + 80, 53 + row * 32 + 16 };
    }

    // The preset popup: the "Factory" folder and its five presets, the "User" folder and its
    // presets when it has any, a separator, "Save Preset" and "Delete Current Preset", in rows
    // of 28 pixels from y 59.
    juce::Point<int> presetPopupRow (int userPresetCount, int rowAfterSeparator)
    {
        const int rowsAbove = 1 + 5 + (userPresetCount > 0 ? 1 + userPresetCount : 0) + 1 + rowAfterSeparator;
        return { 160, 59 + rowsAbove * 28 + 14 };
    }

    // The name dialog's field and the question's confirming button, in the middle of the editor.
    const juce::Point<int> nameField { 256, 280 };
    const juce::Point<int> confirmButton { 182, 326 };
} // namespace

TEST_F (EditorRealInput, EachActionThatChangesTheSavedStateIsHeardOnceAndTheHostsOwnLoadsNever)
{
    EXPECT_EQ (heard->stateChanges, 0) << "the first load or the editor opening";

    juce::MemoryBlock project;
    plugin->getStateInformation (project);

    const auto saved = [this] (const char* name)
    { return savedAttribute (*plugin, name); };
    const auto pressInTheEditor = [this] (const char* key, juce::StringArray held = {})
    { return waitForPluginKeyboardFocus() && input.pressKey (key, held); };
    const auto clickInTheEditor = [this] (juce::Point<int> at, int button = 1)
    { return input.clickAt (*editor, at, button); };
    const auto pickFromStateMenu = [&] (int slot, int row)
    { return clickInTheEditor (slot == 0 ? slotAButton : slotBButton, 3) && settle() && clickInTheEditor (stateMenuItem (slot, row)); };
    const auto pickFromPresetPopup = [&] (int userPresetCount, int row)
    { return clickInTheEditor (presetDisplay) && settle() && clickInTheEditor (presetPopupRow (userPresetCount, row)); };
    size_t parametersBefore = 0;

    struct Step
    {
        const char* action;
        std::function<bool()> input;
        std::function<bool()> done;
        int heard;
    };

    const Step steps[] {
        { "a click into the editor", [&]
            { return clickInTheEditor (emptyPanelArea); },
            nullptr, 0 },
        { "the A key switches to B", [&]
            { return pressInTheEditor ("a"); },
            [&]
            { return saved ("isStateA") == "0"; },
            1 },
        { "a click on A switches back", [&]
            { return clickInTheEditor (slotAButton); },
            [&]
            { return saved ("isStateA") == "1"; },
            1 },
        { "Shift+Right steps to the next preset", [&]
            { return pressInTheEditor ("Right", { "Shift_L" }); },
            [&]
            { return saved ("slotPresetA") != "Factory/Default"; },
            1 },
        { "the C key copies A to B", [&]
            { return pressInTheEditor ("c"); },
            [&]
            { return saved ("slotPresetB") == saved ("slotPresetA"); },
            1 },
        { "a click on > steps again", [&]
            { return clickInTheEditor (nextPresetButton); },
            [&]
            { return saved ("slotPresetB") != saved ("slotPresetA"); },
            1 },
        { "the B key toggles bypass, a parameter", [&]
            { return pressInTheEditor ("b"); },
            [&]
            { return heard->parameterChanges() > parametersBefore; },
            0 },
        { "a click opens the info panel", [&]
            { return clickInTheEditor (infoPanelToggle); },
            nullptr, 0 },
        { "its shortcut switch turns the shortcuts off", [&]
            { return clickInTheEditor (shortcutsSwitch); },
            [&]
            { return saved ("uiShortcutsEnabled") == "0"; },
            1 },
        { "and on again", [&]
            { return clickInTheEditor (shortcutsSwitch); },
            [&]
            { return saved ("uiShortcutsEnabled") == "1"; },
            1 },
        { "a click closes the info panel", [&]
            { return clickInTheEditor (infoPanelToggle); },
            nullptr, 0 },
        { "Reset to default of B, which does not play", [&]
            { return pickFromStateMenu (1, 3); },
            [&]
            { return saved ("slotPresetB") == "Factory/Default"; },
            1 },
        { "Copy state of A to the clipboard", [&]
            { return pickFromStateMenu (0, 1); },
            nullptr, 0 },
        { "Paste state into B", [&]
            { return pickFromStateMenu (1, 2); },
            [&]
            { return saved ("slotPresetB") == saved ("slotPresetA"); },
            1 },
        { "Save Preset under a typed name", [&]
            { return pickFromPresetPopup (0, 0) && settle() && clickInTheEditor (nameField) && settle()
                     && pressInTheEditor ("a", { "Control_L" }) && input.typeText ("Heard") && input.pressKey ("Return"); },
            [&]
            { return saved ("slotPresetA") == "User/Heard"; },
            1 },
        { "Delete Current Preset, confirmed", [&]
            { return pickFromPresetPopup (1, 1) && settle() && clickInTheEditor (confirmButton); },
            [&]
            { return saved ("slotPresetA") == "Factory/Default"; },
            1 },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.action);
        const auto before = heard->stateChanges;
        parametersBefore = heard->parameterChanges();

        ASSERT_TRUE (step.input());

        if (step.done != nullptr)
            EXPECT_TRUE (waitUntil (step.done)) << "the action did not happen";

        // Once the window manager, the host and the plug-in have handled everything the input
        // caused, a second notice of the action would have come too.
        ASSERT_TRUE (settle());
        EXPECT_EQ (heard->stateChanges - before, step.heard);
    }

    EXPECT_TRUE (heard->stateChangesOnMessageThread);

    // The host loads the project back: the slots' names it saved return, and it hears nothing.
    const auto loadProjectUnheard = [&] (const char* when)
    {
        SCOPED_TRACE (when);
        const auto before = heard->stateChanges;
        plugin->setStateInformation (project.getData(), (int) project.getSize());
        EXPECT_TRUE (MessageLoop::runUntil ([&]
            { return saved ("slotPresetB") == "Factory/Default"; }));

        // Anything the load posted has arrived once a later message has, and the editor has read
        // every event that came before.
        if (editor != nullptr)
            EXPECT_TRUE (settle());

        bool later = false;
        juce::MessageManager::callAsync ([&later]
            { later = true; });
        EXPECT_TRUE (MessageLoop::runUntil ([&]
            { return later; }));
        EXPECT_EQ (heard->stateChanges, before) << "a state the host loads";
    };

    loadProjectUnheard ("with the editor open");
    closeEditor();
    loadProjectUnheard ("with the editor closed");
}
