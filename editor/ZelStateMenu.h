#pragma once

#include "ui/components/BarButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The A/B state menu: four stacked items, the slot copy ("Copy A to B" or "Copy B to A"),
    "Copy state", "Paste state" and "Reset to default". A click runs the item's action and then
    onClose. The menu paints nothing itself; its items form the panel. */
class ZelStateMenu : public juce::Component
{
public:
    ZelStateMenu (const juce::String& copyLabel, bool pasteEnabled, std::function<void()> copyAction,
        std::function<void()> copyStateAction, std::function<void()> pasteAction, std::function<void()> resetAction,
        std::function<void()> closeAction);
    ~ZelStateMenu() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    static constexpr int menuWidth = 160;
    static constexpr int menuHeight = 128;
    static constexpr int itemHeight = 32;

    BarButton copyItem;
    BarButton copyStateItem;
    BarButton pasteItem;
    BarButton resetItem;

    std::function<void()> onClose;

private:
    void setUpStateMenuItem (BarButton& item, std::function<void()> action);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelStateMenu)
};
