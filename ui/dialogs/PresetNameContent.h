#pragma once

#include "ui/dialogs/TextInputContent.h"

namespace ZelDialog
{
    /** The compact single-line name card of the preset save flow. */
    class PresetNameContent : public TextInputContent
    {
    public:
        PresetNameContent (const juce::String& title, const juce::String& prompt, const juce::String& initialText);

        void resized() override;

        static constexpr int contentWidth = 480;
        static constexpr int contentHeight = 192;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
    };
} // namespace ZelDialog
