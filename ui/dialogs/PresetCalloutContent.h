#pragma once

#include "ui/components/DelayedCalls.h"
#include "ui/dialogs/HoverListBox.h"
#include "ui/dialogs/PresetEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

namespace ZelDialog
{
    /** The preset popup's content inside a call-out box: folder headers that collapse and expand,
        preset rows with the current one ticked, a separator, "Save Preset" and "Delete Current
        Preset". It paints its own card, sizes itself to the visible rows (at most 14 rows tall,
        then it scrolls) and keeps its call-out box at a pinned top-left while it resizes. Every
        action ends with onDismiss. Message thread only. */
    class PresetCalloutContent : public juce::Component,
                                 public juce::ListBoxModel
    {
    public:
        /** folderExpanded is the opener's map of folder name to expanded flag (a missing folder is
            expanded), kept across openings; with null the content keeps its own. */
        PresetCalloutContent (std::vector<PresetEntry> rows,
            std::function<void (const juce::String&)> onSelect,
            std::function<void()> onSave,
            std::function<void()> onDelete,
            bool deleteEnabled,
            std::map<juce::String, bool>* folderExpanded,
            std::function<void()> onDismiss);
        ~PresetCalloutContent() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

        /** Where the enclosing call-out box's top-left must stay, in its parent's coordinates. */
        void setFixedTopLeft (juce::Point<int> topLeft);

        /** Recomputes the visible rows from the folder states, fits the height and keeps the
            scroll position (or scrolls the folder just toggled to the top). */
        void rebuildVisibleRows();
        /** Height of the visible rows (at most 14) plus the list's insets; keeps the box in place. */
        void fitToRows();
        void toggleFolder (const PresetEntry& folderRow);
        bool isFolderExpanded (const PresetEntry& folderRow) const;
        /** Scrolls so that the row is second from the top. */
        void scrollToRow (int row);
        /** Selects and scrolls to the first visible current preset row. */
        void selectCurrentRow();

        /** The nearest ancestor of component (itself included) that is a call-out box, or null. */
        static juce::CallOutBox* findEnclosingCallOutBox (juce::Component* component);
        /** Calls a copy of the content's onDismiss if the content still exists. */
        static void invokeDismiss (juce::Component::SafePointer<juce::Component> content);

        static constexpr int rowHeight = 28;
        static constexpr int maxRowsTall = 14;
        static constexpr int inset = 4;

        std::vector<PresetEntry> visibleRows;
        std::vector<PresetEntry> allRows;
        std::map<juce::String, bool>* folderExpanded = nullptr;
        std::map<juce::String, bool> ownFolderExpanded;
        std::function<void (const juce::String&)> onSelect;
        std::function<void()> onSave;
        std::function<void()> onDelete;
        std::function<void()> onDismiss;
        bool deleteEnabled = false;
        juce::Point<int> fixedTopLeft;
        bool hasFixedTopLeft = false;
        bool pendingScrollToCurrent = false;
        juce::String lastToggledFolder;
        bool scrollToToggledFolder = false;
        HoverListBox listBox;
        // The box's re-pinning after a resize; goes with the content, and so with the box.
        DelayedCalls boxRepins;

    private:
        std::map<juce::String, bool>& folderMap();
        const std::map<juce::String, bool>& folderMap() const;
        int findFirstVisibleCurrentRow() const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
    };
} // namespace ZelDialog
