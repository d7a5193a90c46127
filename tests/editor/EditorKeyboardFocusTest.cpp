// Real key presses and real keyboard focus with embedded dialogs open. Keyboard focus needs a
// window on a display, so these tests (named ...InAWindow) run under the test command's Xvfb.

#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/DialogOpeners.h"

#include <thread>

using namespace EditorTest;
using namespace DialogTest;

namespace
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    /** Everything a key could change behind a dialog: the host state (slots included) and every
        parameter's value. */
    std::pair<juce::MemoryBlock, std::vector<float>> stateOf (TrimbelAudioProcessor& processor)
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        std::vector<float> values;

        for (auto* parameter : processor.getParameters())
            values.push_back (parameter->getValue());

        return { state, values };
    }
} // namespace

/** The editor in a real window, with the two slots holding different settings. */
class DialogKeysInAWindow : public EditorFixture
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "keyboard focus needs a display (tools/test.sh runs this under Xvfb)";

        EditorFixture::SetUp();
        processor->prepareToPlay (48000.0, 256);
        setParameter ("globalMix", 35.0f);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_NE (editor->getPeer(), nullptr);
        settleWindowFocus();
    }

    /** The window's first focus-in event from the X server gives the focus to the editor, even
        when a child has it; it can sit unread in the client's queue until other X traffic
        arrives. Let it arrive, as it does long before a user can open a dialog. */
    void settleWindowFocus()
    {
        editor->presetDisplayButton.grabKeyboardFocus();
        ASSERT_EQ (focused(), &editor->presetDisplayButton) << "the window did not get the focus";

#if JUCE_LINUX
        const auto focusArrived = [this]
        {
            editor->repaint(); // X traffic, which lets the waiting event be read
            return focused() == editor.get();
        };

        ASSERT_TRUE (pumpUntil (focusArrived)) << "the window's focus-in event never arrived";
#else
        // Other window systems hand over the focus with the grab itself; start from the editor,
        // as the X window does once its event has arrived.
        pump (20);
        editor->grabKeyboardFocus();
        pump (20);
        ASSERT_EQ (focused(), editor.get()) << "the window did not keep the focus";
#endif
    }

    void TearDown() override
    {
        if (editor != nullptr)
            editor->removeFromDesktop();

        EditorFixture::TearDown();
    }

    /** A key as the window system delivers it: to the focused component, then up its parents. */
    void press (const juce::KeyPress& key)
    {
        editor->getPeer()->handleKeyPress (key);
        pump (20);
    }

    void type (const juce::String& text)
    {
        for (auto c : text)
            press (juce::KeyPress ((int) c, {}, c));
    }

    ZelDialog::PresetNameContent* openNameDialog()
    {
        showPresetNameDialog (editor.get(), "Save Preset", "Enter a name", {}, log.nameCallback());
        return topContent<ZelDialog::PresetNameContent> (*editor);
    }

    static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

    ResultLog log;
};

enum class Cover
{
    confirm,
    nameFieldFocused,
    nameCardFocused
};

struct DialogKeyCase
{
    const char* name;
    juce::KeyPress key;
    const char* typedIntoField; // what an empty, focused name field holds afterwards
};

class ShortcutsBehindADialogInAWindow : public DialogKeysInAWindow,
                                        public ::testing::WithParamInterface<std::tuple<DialogKeyCase, Cover>>
{
};

TEST_P (ShortcutsBehindADialogInAWindow, ChangeNothingAndLettersGoToAFocusedField)
{
    const auto& [keyCase, cover] = GetParam();
    juce::TextEditor* field = nullptr;

    if (cover == Cover::confirm)
    {
        showConfirm (editor.get(), "Delete", "Delete it?", "Delete", "Cancel", log.confirmCallback());
    }
    else
    {
        auto* content = openNameDialog();
        ASSERT_NE (content, nullptr);
        field = &content->textEditor;
        field->setText ({}, false);

        if (cover == Cover::nameCardFocused)
            topHost (*editor)->grabKeyboardFocus();
    }

    ASSERT_EQ (editor->openDialogCount, 1);
    ASSERT_TRUE (topHost (*editor)->hasKeyboardFocus (true)) << "the dialog must hold the focus";

    const auto stateBefore = stateOf (*processor);
    const auto slotBefore = editor->activeSlot;

    press (keyCase.key);

    EXPECT_EQ (stateOf (*processor), stateBefore) << "no parameter or slot may change";
    EXPECT_EQ (editor->activeSlot, slotBefore);
    EXPECT_EQ (editor->presetMenuBox, nullptr) << "no popup under the dialog";
    EXPECT_FALSE (editor->advancedPanel.isVisible());
    EXPECT_EQ (editor->openDialogCount, 1);
    EXPECT_TRUE (log.results.empty());

    if (cover == Cover::nameFieldFocused)
    {
        EXPECT_EQ (focused(), field);
        EXPECT_EQ (field->getText(), keyCase.typedIntoField);
    }
    else if (field != nullptr)
    {
        EXPECT_TRUE (field->isEmpty()) << "an unfocused field takes no letters";
    }
}

static std::string dialogKeyCaseName (const ::testing::TestParamInfo<std::tuple<DialogKeyCase, Cover>>& param)
{
    const char* covers[] = { "confirm", "nameField", "nameCard" };
    return std::string (std::get<0> (param.param).name) + "_" + covers[(int) std::get<1> (param.param)];
}

INSTANTIATE_TEST_SUITE_P (Keys, ShortcutsBehindADialogInAWindow,
    ::testing::Combine (
        ::testing::Values (DialogKeyCase { "a", juce::KeyPress ('a', {}, 'a'), "a" },
            DialogKeyCase { "B", juce::KeyPress ('B', shift, 'B'), "B" },
            DialogKeyCase { "c", juce::KeyPress ('c', {}, 'c'), "c" },
            DialogKeyCase { "p", juce::KeyPress ('p', {}, 'p'), "p" },
            DialogKeyCase { "i", juce::KeyPress ('i', {}, 'i'), "i" },
            DialogKeyCase { "shiftLeft", juce::KeyPress (juce::KeyPress::leftKey, shift, 0), "" },
            DialogKeyCase { "shiftRight", juce::KeyPress (juce::KeyPress::rightKey, shift, 0), "" },
            DialogKeyCase { "x", juce::KeyPress ('x', {}, 'x'), "x" },
            DialogKeyCase { "tab", juce::KeyPress (juce::KeyPress::tabKey), "" }),
        ::testing::Values (Cover::confirm, Cover::nameFieldFocused, Cover::nameCardFocused)),
    dialogKeyCaseName);

TEST_F (DialogKeysInAWindow, TheNameFieldKeepsTheFocusWhileTheWindowRestacks)
{
    showConfirm (editor.get(), "Older", "An older dialog", "OK", {}, log.confirmCallback());
    auto* older = topHost (*editor);
    auto* content = openNameDialog();
    ASSERT_NE (content, nullptr);
    auto& field = content->textEditor;
    field.setText ({}, false);
    ASSERT_EQ (focused(), &field);

    const auto automate = [this] (const char* id)
    {
        // From the host's own thread, as automation arrives.
        auto* parameter = processor->apvts.getParameter (id);
        std::thread hostThread ([parameter]
            { parameter->setValueNotifyingHost (parameter->getValue() < 0.5f ? 1.0f : 0.0f); });
        hostThread.join();
        pump (40);
        editor->timerCallback();
    };

    struct Step
    {
        const char* name;
        std::function<void()> run;
    };

    const Step steps[] {
        { "bypassOn automated", [&]
            { automate ("bypassOn"); } },
        { "wetPolarity automated", [&]
            { automate ("wetPolarity"); } },
        { "channelMode automated", [&]
            { automate ("channelMode"); } },
        { "a button flash", [&]
            { editor->flashButton (editor->nextPresetButton, 0.4f); } },
        { "a slot flash", [&]
            { editor->flashSlotButton (-1); } },
        { "the window restacked", [&]
            { editor->restoreZOrder(); } },
        { "the older dialog closed", [&]
            { editor->dismissDialog (older); } },
        { "a second dialog opened and answered", [&]
            {
                showConfirm (editor.get(), "Second", "Another question", "OK", "Cancel", log.confirmCallback());
                ASSERT_EQ (editor->openDialogCount, 2);
                press (juce::KeyPress (juce::KeyPress::escapeKey));
                ASSERT_EQ (editor->openDialogCount, 1);
            } },
    };

    juce::String expected;
    char letter = 'd';

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.run();
        EXPECT_EQ (focused(), &field);

        // Typing afterwards lands in the field.
        type (juce::String::charToString ((juce::juce_wchar) (unsigned char) letter));
        expected << letter++;
        EXPECT_EQ (field.getText(), expected);
    }
}

TEST_F (DialogKeysInAWindow, ADialogOpenedOverTheWindowTakesTheFocus)
{
    auto* content = openNameDialog();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (focused(), &content->textEditor) << "the name dialog focuses its field";

    showConfirm (editor.get(), "Second", "Another question", "OK", {}, log.confirmCallback());
    EXPECT_EQ (focused(), topHost (*editor)) << "the newer dialog takes the focus from the older one";
}

struct FocusArrivalCase
{
    const char* name;
    std::function<void (TrimbelAudioProcessorEditor&)> arrive;
};

class FocusArrivingBehindANameDialogInAWindow : public DialogKeysInAWindow,
                                                public ::testing::WithParamInterface<FocusArrivalCase>
{
};

TEST_P (FocusArrivingBehindANameDialogInAWindow, EndsInTheNameField)
{
    // The window lost the focus while the editor had it, before the dialog opened: a window
    // manager that focuses the host's window on every click makes this happen on any click.
    ASSERT_EQ (focused(), editor.get());
    editor->getPeer()->handleFocusLoss();

    auto* content = openNameDialog();
    ASSERT_NE (content, nullptr);
    auto& field = content->textEditor;
    field.setText ({}, false);

    const auto stateBefore = stateOf (*processor);
    GetParam().arrive (*editor);
    pump (20);

    EXPECT_EQ (focused(), &field);
    type ("ab");
    EXPECT_EQ (field.getText(), "ab");
    EXPECT_EQ (stateOf (*processor), stateBefore) << "no key may reach a shortcut behind the dialog";
    EXPECT_EQ (editor->openDialogCount, 1);
}

INSTANTIATE_TEST_SUITE_P (Routes, FocusArrivingBehindANameDialogInAWindow,
    ::testing::Values (
        // The framework hands a window's returning focus to what held it when the window lost it.
        FocusArrivalCase { "windowRefocused", [] (TrimbelAudioProcessorEditor& e)
            { e.getPeer()->handleFocusGain(); } },
        // What the framework does when it has no component to hand the window's focus back to.
        FocusArrivalCase { "editorFocused", [] (TrimbelAudioProcessorEditor& e)
            { e.grabKeyboardFocus(); } }),
    [] (const ::testing::TestParamInfo<FocusArrivalCase>& param)
    { return std::string (param.param.name); });
