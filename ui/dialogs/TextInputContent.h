#pragma once

#include "ui/components/BarButton.h"
#include "ui/dialogs/ZelDialogTextEditor.h"
#include "ui/dialogs/ZelModalContent.h"

#include <functional>

namespace ZelDialog
{
    /** A prompt with a text field and CONFIRM / CANCEL: single-line with Return confirming, or
        multi-line with Return starting a new line. The text is delivered as typed, unchecked. */
    class TextInputContent : public ZelModalContent
    {
    public:
        TextInputContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText,
            bool returnConfirms);

        void resized() override;
        bool returnKeyConfirms() const override;

        std::function<void()> onReturnKey;
        juce::Label brandLabel, titleLabel, promptLabel;
        ZelDialogTextEditor textEditor;
        BarButton confirmButton, cancelButton;
        bool returnConfirms;

        static constexpr int contentWidth = 480;
        static constexpr int contentHeight = 384;
        static constexpr int headerHeight = 48;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
    };
} // namespace ZelDialog
