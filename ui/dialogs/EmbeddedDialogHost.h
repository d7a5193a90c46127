#pragma once

#include "ui/dialogs/ZelModalContent.h"

#include <functional>
#include <memory>

namespace ZelDialog
{
    /** The full-window overlay of one embedded dialog: darkens the editor underneath, swallows
        its clicks, centres the content card and turns Escape into 0 and Return into 1. */
    class EmbeddedDialogHost : public juce::Component,
                               private juce::Timer
    {
    public:
        EmbeddedDialogHost (std::unique_ptr<ZelModalContent> contentToOwn, std::function<void (int)> finisher);
        ~EmbeddedDialogHost() override;

        /** Requests the result from any thread. It always arrives through a posted call, so
            never before the click or key handler that asked for it has returned. */
        void finish (int result);

        /** Brings the dialog to the front. The keyboard focus stays where it is when it is
            already inside the dialog; otherwise it goes back there (restoreFocus). */
        void bringToFrontKeepingFocus();
        /** Notes which of the dialog's components has the focus, for when it comes back. */
        void rememberFocusedChild();
        /** Gives the keyboard focus to one of the dialog's components and remembers it, so that
            it gets the focus back even when its window cannot take the focus yet. */
        void giveFocusTo (juce::Component& child);
        /** Gives the keyboard focus back to the component that last held it in the dialog, or
            to the one it was given to, or else to the dialog itself. */
        void restoreFocus();

        void paint (juce::Graphics& g) override;
        void resized() override;
        bool keyPressed (const juce::KeyPress& key) override;

        std::unique_ptr<ZelModalContent> content;
        std::function<void (int)> onFinished;

        static constexpr int defaultContentWidth = 480;
        static constexpr int defaultContentHeight = 384;
        static constexpr int tickIntervalMs = 16;

    private:
        void timerCallback() override;

        juce::Component::SafePointer<juce::Component> lastFocused;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
    };
} // namespace ZelDialog
