#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ZelDialog
{
    /** The text field of the dialogs: Return can be routed to a callback. */
    class ZelDialogTextEditor : public juce::TextEditor
    {
    public:
        /** Calls onReturnPressed when set, otherwise does what a plain text editor does. */
        void returnPressed() override;

        std::function<void()> onReturnPressed;
    };
} // namespace ZelDialog
