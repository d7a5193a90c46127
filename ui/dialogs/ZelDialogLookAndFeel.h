#pragma once

#include "ui/lookandfeel/ZelGlobalLNF.h"

namespace ZelDialog
{
    /** The look of an embedded dialog: rounded dark text fields with a white outline while
        focused, and no window chrome. Set on the dialog's host so that it reaches every child. */
    class LookAndFeel : public ZelGlobalLNF
    {
    public:
        LookAndFeel();

        void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor) override;
        void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor) override;
        void drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&) override;
        void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*, bool) override;

        static constexpr float fieldCornerSize = 12.0f;
    };
} // namespace ZelDialog
