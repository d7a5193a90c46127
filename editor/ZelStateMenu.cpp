/*
 * Builds the A/B state menu as four stacked BarButtons with one shared look. The constructor gives
 * each item its label and action, and setUpStateMenuItem styles it and sets its click to run that
 * action and then onClose. resized stacks the items from the top, one itemHeight each, and the
 * destructor clears every stored callback.
 */
#include "editor/ZelStateMenu.h"

#include "ui/fonts/FontMakers.h"

ZelStateMenu::ZelStateMenu (const juce::String& copyLabel, bool pasteEnabled, std::function<void()> copyAction,
    std::function<void()> copyStateAction, std::function<void()> pasteAction, std::function<void()> resetAction,
    std::function<void()> closeAction)
    : copyItem (copyLabel, makeMontserratFont (18.0f))
    , copyStateItem ("Copy state", makeMontserratFont (18.0f))
    , pasteItem ("Paste state", makeMontserratFont (18.0f))
    , resetItem ("Reset to default", makeMontserratFont (18.0f))
    , onClose (std::move (closeAction))
{
    setOpaque (false);

    // Each action is moved into its item's click lambda, so the constructor's std::function
    // arguments are used up here.
    setUpStateMenuItem (copyItem, std::move (copyAction));
    setUpStateMenuItem (copyStateItem, std::move (copyStateAction));
    setUpStateMenuItem (pasteItem, std::move (pasteAction));
    setUpStateMenuItem (resetItem, std::move (resetAction));

    // Only the menu's outer corners are round, so the four items read as one panel.
    copyItem.setRoundedCorners (true, true, false, false);
    copyStateItem.setRoundedCorners (false, false, false, false);
    pasteItem.setRoundedCorners (false, false, false, false);
    resetItem.setRoundedCorners (false, false, true, true);

    // Only the paste item follows pasteEnabled; the other three items are always enabled.
    pasteItem.setEnabled (pasteEnabled);
    // 160 by 128 holds exactly four items of itemHeight 32.
    setSize (menuWidth, menuHeight);
}

ZelStateMenu::~ZelStateMenu()
{
    // The click lambdas hold the moved actions, and clearing them and onClose releases those
    // callables while every member still exists.
    for (auto* item : { &copyItem, &copyStateItem, &pasteItem, &resetItem })
        item->onClick = nullptr;

    onClose = nullptr;
}

void ZelStateMenu::setUpStateMenuItem (BarButton& item, std::function<void()> action)
{
    // The text shown on the item is its component name.
    item.setButtonText (item.getName());
    addAndMakeVisible (item);
    item.alwaysLightText = true;
    item.textJustification = juce::Justification::centredLeft;
    item.textInset = 16;
    item.hoverTintsBackground = true;
    item.setCornerRadius (12.0f);
    item.setWantsKeyboardFocus (false);

    // The SafePointer turns null if the menu is deleted, so after the action the lambda can tell
    // whether the menu still exists.
    item.onClick = [safeMenu = juce::Component::SafePointer<ZelStateMenu> (this), action = std::move (action)]
    {
        // Work on copies: if the action deletes the menu, this lambda goes with it.
        const auto menu = safeMenu;
        const auto run = action;

        if (run != nullptr)
            run();

        // onClose is reached only through a live menu; if the action deleted the menu, the close
        // step is skipped.
        if (menu != nullptr && menu->onClose != nullptr)
        {
            // onClose is copied before the call because closing may destroy the menu together with
            // its onClose.
            const auto close = menu->onClose;
            close();
        }
    };
}

void ZelStateMenu::resized()
{
    auto area = getLocalBounds();

    for (auto* item : { &copyItem, &copyStateItem, &pasteItem, &resetItem })
        item->setBounds (area.removeFromTop (juce::jmin (itemHeight, area.getHeight())));
}
