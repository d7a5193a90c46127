#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ZelDialog
{
    /** A list box that knows which row is under the mouse, for a hover highlight painted by its
        model. It listens to the mouse on its viewport's content, where the rows live. */
    class HoverListBox : public juce::ListBox
    {
    public:
        HoverListBox (const juce::String& name, juce::ListBoxModel* listModel);
        ~HoverListBox() override;

        void mouseMove (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDrag (const juce::MouseEvent& e) override;
        void resized() override;

        /** Listens to the mouse on the viewport's current content component. */
        void attachToViewportContent();
        /** Sets hoveredRow from a mouse position and repaints the rows that changed. */
        void updateHoveredRow (const juce::MouseEvent& e);

        /** Optional; called when the mouse leaves. */
        std::function<void()> onMouseExit;
        juce::Component::SafePointer<juce::Component> listenedComponent;
        /** The row under the mouse, -1 for none. */
        int hoveredRow = -1;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
    };
} // namespace ZelDialog
