// The plug-in's editor in a host window under a real window manager, driven by real X input: the
// pointer and the keys go through the X server and the window manager as a user's do, so the
// focus changes a window manager makes on a click reach the editor too.

#include "EditorRealInputFixture.h"

namespace
{
    /** "Save Preset" in the popup below the preset display, in rows of 28 pixels from y 59: the
        "Factory" folder and its five presets, the "User" folder and its presets when it has
        any, a separator, then "Save Preset". */
    juce::Point<int> saveRowWith (int userPresetCount)
    {
        const int rowsAbove = 1 + 5 + (userPresetCount > 0 ? 1 + userPresetCount : 0) + 1;
        return { 160, 59 + rowsAbove * 28 + 14 };
    }

    // The name dialog's card (480 x 192) sits in the middle of the editor; its field is the
    // 432 x 32 strip 96 pixels below the card's top.
    const juce::Point<int> nameField { 256, (528 - 192) / 2 + 96 + 16 };
    // A spot of the editor's own background, left of the info panel's hit box.
    const juce::Point<int> background { 8, 40 };
} // namespace

TEST_F (EditorRealInput, TheNameTypedIntoTheSaveDialogNamesThePreset)
{
    // Twice: how the focus comes back to the window after each opening varies with the order
    // in which the host and the plug-in read their events; each time, the field must get it.
    int savedSoFar = 0;

    for (const auto* name : { "Typed By Hand", "Typed Again" })
    {
        SCOPED_TRACE (name);
        const auto saved = userPresets().getChildFile (juce::String (name) + ".zel");

        ASSERT_TRUE (input.clickAt (*editor, presetDisplay));
        ASSERT_TRUE (settle());
        ASSERT_TRUE (input.clickAt (*editor, saveRowWith (savedSoFar)));
        ASSERT_TRUE (settle());
        ASSERT_TRUE (input.clickAt (*editor, nameField));
        ASSERT_TRUE (settle());
        ASSERT_TRUE (waitForPluginKeyboardFocus());

        // Ctrl+A selects the proposed name, which the typed one replaces.
        ASSERT_TRUE (input.pressKey ("a", { "Control_L" }));
        ASSERT_TRUE (input.typeText (name));
        ASSERT_TRUE (input.pressKey ("Return"));

        ASSERT_TRUE (waitUntil ([&]
            { return saved.existsAsFile(); }))
            << "no preset saved as \"" << name << "\"; the User folder holds: " << userPresetFileNames();
        ++savedSoFar;
    }
}

TEST_F (EditorRealInput, AShortcutKeyWithNoDialogOpenReachesTheEditor)
{
    auto* bypass = plugin->getParameters()[0];
    ASSERT_EQ (bypass->getName (100), "Bypass");
    const bool bypassedBefore = bypass->getValue() >= 0.5f;

    ASSERT_TRUE (input.clickAt (*editor, background));
    ASSERT_TRUE (settle());
    ASSERT_TRUE (waitForPluginKeyboardFocus());
    ASSERT_TRUE (input.pressKey ("b"));

    EXPECT_TRUE (waitUntil ([&]
        { return (bypass->getValue() >= 0.5f) != bypassedBefore; }))
        << "the B key did not toggle the bypass";
}
