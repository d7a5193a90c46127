#pragma once

#include "ui/components/BarButton.h"
#include "ui/dialogs/ZelModalContent.h"

namespace ZelDialog
{
    /** A message card with a confirm button and, unless its text is empty, a cancel button. */
    class ConfirmContent : public ZelModalContent
    {
    public:
        ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& confirmText,
            const juce::String& cancelText);

        void resized() override;

        juce::Label brandLabel, titleLabel, messageLabel;
        BarButton confirmButton, cancelButton;

        static constexpr int contentWidth = 480;
        static constexpr int contentHeight = 180;
        static constexpr int headerHeight = 40;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
    };
} // namespace ZelDialog
