#pragma once

#include "ui/dialogs/ZelDialogLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZelDialog
{
    /** The base of every dialog card: paints the rounded panel that fills it and carries the
        dialog's look-and-feel, which the opener sets on the host (not on the content) so that it
        reaches the content and all its children. Contents size themselves when constructed. */
    class ZelModalContent : public juce::Component
    {
    public:
        ZelModalContent();
        ~ZelModalContent() override = default;

        /** Whether a plain Return confirms the dialog (Ctrl+Return always does). */
        virtual bool returnKeyConfirms() const;

        /** Animation hook, called by the host every 16 ms with the millisecond counter. */
        virtual void tick (juce::uint32 nowMs);

        void paint (juce::Graphics& g) override;

        ZelDialog::LookAndFeel dialogLookAndFeel;

        static constexpr float cornerRadius = 12.0f;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelModalContent)
    };
} // namespace ZelDialog
