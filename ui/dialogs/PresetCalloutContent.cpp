/*
 * Shows the preset menu in a call-out box as a list of folders, presets, separators and save and
 * delete actions, and acts as the list's own model. allRows keeps every entry. visibleRows is
 * rebuilt from it after each folder toggle, leaving out presets under collapsed folders, and the
 * list, the content's height and the box's position follow each rebuild. Folder open states live
 * in a caller's map, which can outlast one opening, or else in the content's own map. Preset and
 * action clicks call the caller's callbacks through copies and then onDismiss, because either may
 * delete this content.
 */
#include "ui/dialogs/PresetCalloutContent.h"

#include "ui/fonts/FontMakers.h"
#include "ui/painting/PanelPainter.h"

#include <optional>
#include <utility>

namespace ZelDialog
{
    namespace
    {
        const juce::Colour highlightColour { 0xFF1C1C1C };
        const juce::Colour hoverColour { 0xD98E8E8E };
        const juce::Colour disabledTextColour { 0xFF1C1C1C };

        /** A folder row's name: its key, or its label when the key is empty. */
        const juce::String& folderNameOf (const PresetEntry& row)
        {
            return row.key.isNotEmpty() ? row.key : row.label;
        }

        bool isValidRow (int row, const std::vector<PresetEntry>& rows)
        {
            // The signed comparison also turns away -1, which the list box may pass for no row.
            return row >= 0 && row < (int) rows.size();
        }

        // The points are fractions of r, so the tick scales with whatever rectangle it is given.
        void drawCurrentTick (juce::Graphics& g, juce::Rectangle<float> r)
        {
            juce::Path tick;
            tick.startNewSubPath (r.getX() + 0.15f * r.getWidth(), r.getY() + 0.55f * r.getHeight());
            tick.lineTo (r.getX() + 0.4f * r.getWidth(), r.getY() + 0.8f * r.getHeight());
            tick.lineTo (r.getX() + 0.85f * r.getWidth(), r.getY() + 0.2f * r.getHeight());

            g.setColour (juce::Colours::white);
            g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        void drawFolderIcon (juce::Graphics& g, juce::Rectangle<float> r, float opacity)
        {
            // The icon fills a square of side s centred in r. Its corner radius is 18% of s but at
            // most 3 px, so s = 20 gives 3 and s = 10 gives 1.8. The body starts a third of the
            // way down, under a tab that spans 10% to 75% of the width.
            const float s = juce::jmin (r.getWidth(), r.getHeight());
            const float left = r.getCentreX() - s * 0.5f;
            const float top = r.getCentreY() - s * 0.5f;
            const float c = juce::jmin (0.18f * s, 3.0f);
            const float bodyTop = top + 0.33f * s;
            const float right = left + s;
            const float bottom = top + s;

            juce::Path icon;
            icon.startNewSubPath (left + c, bodyTop);
            icon.lineTo (left + 0.1f * s, bodyTop);
            icon.lineTo (left + 0.2f * s, top + 0.18f * s);
            icon.lineTo (left + 0.65f * s, top + 0.18f * s);
            icon.lineTo (left + 0.75f * s, bodyTop);
            icon.lineTo (right - c, bodyTop);
            icon.quadraticTo (right, bodyTop, right, bodyTop + c);
            icon.lineTo (right, bottom - c);
            icon.quadraticTo (right, bottom, right - c, bottom);
            icon.lineTo (left + c, bottom);
            icon.quadraticTo (left, bottom, left, bottom - c);
            icon.lineTo (left, bodyTop + c);
            icon.quadraticTo (left, bodyTop, left + c, bodyTop);

            g.setColour (juce::Colours::white.withAlpha (opacity));
            g.strokePath (icon, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        template <typename Callback, typename... Args>
        void callCopy (const Callback& callback, Args&&... args)
        {
            // A copy: the call may delete the content that owns the original.
            auto copy = callback;

            if (copy)
                copy (std::forward<Args> (args)...);
        }
    } // namespace

    PresetCalloutContent::PresetCalloutContent (std::vector<PresetEntry> rows,
        std::function<void (const juce::String&)> onSelectCallback,
        std::function<void()> onSaveCallback,
        std::function<void()> onDeleteCallback,
        bool shouldEnableDelete,
        std::map<juce::String, bool>* sharedFolderExpanded,
        std::function<void()> onDismissCallback)
        : visibleRows (std::move (rows))
        , folderExpanded (sharedFolderExpanded)
        , onSelect (std::move (onSelectCallback))
        , onSave (std::move (onSaveCallback))
        , onDelete (std::move (onDeleteCallback))
        , onDismiss (std::move (onDismissCallback))
        , deleteEnabled (shouldEnableDelete)
        , listBox ("PresetList", this)
    {
        setOpaque (false);
        addAndMakeVisible (listBox);
        listBox.setMultipleSelectionEnabled (false);
        listBox.setRowHeight (rowHeight);

        listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
        listBox.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
        listBox.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80FFFFFF));
        listBox.getVerticalScrollBar().setColour (juce::ScrollBar::trackColourId, juce::Colour::fromString ("FF383838"));

        // The rows arrive as visibleRows only to be copied here; from now on visibleRows is always
        // derived from allRows.
        allRows = visibleRows;

        // try_emplace only adds names not yet in the map. A shared map therefore keeps each
        // folder's state from an earlier opening, and a new folder starts expanded. Folders with
        // the same name share one entry.
        for (const auto& row : allRows)
            if (row.kind == PresetEntry::folder)
                folderMap().try_emplace (folderNameOf (row), true);

        rebuildVisibleRows();

        // The viewport has no size yet, so the scroll to the current row waits for the first
        // resized() through pendingScrollToCurrent.
        if (const int current = findFirstVisibleCurrentRow(); current >= 0)
        {
            listBox.selectRow (current, true, true);
            pendingScrollToCurrent = true;
        }

        setWantsKeyboardFocus (true);
    }

    PresetCalloutContent::~PresetCalloutContent()
    {
        // The list box talks to its model while it goes; it must not reach a half-destroyed one.
        listBox.setModel (nullptr);
    }

    std::map<juce::String, bool>& PresetCalloutContent::folderMap()
    {
        // Both overloads pick the same map, so reads and writes always meet.
        return folderExpanded != nullptr ? *folderExpanded : ownFolderExpanded;
    }

    const std::map<juce::String, bool>& PresetCalloutContent::folderMap() const
    {
        return folderExpanded != nullptr ? *folderExpanded : ownFolderExpanded;
    }

    int PresetCalloutContent::findFirstVisibleCurrentRow() const
    {
        // Only preset rows count. When several are marked current, the first visible one wins.
        for (size_t i = 0; i < visibleRows.size(); ++i)
            if (visibleRows[i].kind == PresetEntry::preset && visibleRows[i].isCurrent)
                return (int) i;

        return -1;
    }

    void PresetCalloutContent::setFixedTopLeft (juce::Point<int> topLeft)
    {
        // Once this is set, fitToRows pins the box here instead of at the box's own position.
        fixedTopLeft = topLeft;
        hasFixedTopLeft = true;
    }

    int PresetCalloutContent::getNumRows()
    {
        return (int) visibleRows.size();
    }

    bool PresetCalloutContent::isFolderExpanded (const PresetEntry& folderRow) const
    {
        const auto& map = folderMap();
        const auto found = map.find (folderNameOf (folderRow));
        // A folder missing from the map counts as expanded.
        return found == map.end() || found->second;
    }

    void PresetCalloutContent::toggleFolder (const PresetEntry& folderRow)
    {
        const auto name = folderNameOf (folderRow);
        const bool expanded = isFolderExpanded (folderRow);
        folderMap()[name] = !expanded;
        // The name is recorded so that the rebuild scrolls to this folder instead of to the
        // current preset.
        lastToggledFolder = name;
        scrollToToggledFolder = true;
        rebuildVisibleRows();
    }

    void PresetCalloutContent::rebuildVisibleRows()
    {
        auto* viewport = listBox.getViewport();
        // The scroll position is taken before the rows change and put back after, so the list does
        // not jump to the top on a rebuild.
        const auto remembered = viewport != nullptr ? viewport->getViewPosition() : juce::Point<int>();
        // The flag is consumed here, so only the rebuild right after a toggle scrolls to the
        // folder.
        const bool scrollToFolder = std::exchange (scrollToToggledFolder, false);

        visibleRows.clear();
        visibleRows.reserve (allRows.size());
        // Each folder row sets showPresets for the presets that follow it, up to the next folder.
        // Presets before the first folder always show, and so do separators and actions wherever
        // they are.
        bool showPresets = true;

        for (const auto& row : allRows)
        {
            if (row.kind == PresetEntry::folder)
            {
                visibleRows.push_back (row);
                showPresets = isFolderExpanded (row);
            }
            else if (row.kind != PresetEntry::preset || showPresets)
            {
                visibleRows.push_back (row);
            }
        }

        listBox.updateContent();
        fitToRows();

        auto position = remembered;

        if (scrollToFolder)
        {
            for (size_t i = 0; i < visibleRows.size(); ++i)
            {
                if (visibleRows[i].kind == PresetEntry::folder && folderNameOf (visibleRows[i]) == lastToggledFolder)
                {
                    // Puts the toggled folder at the top: a folder at visible index 4 scrolls to y
                    // = 4 * rowHeight.
                    position = { remembered.x, (int) i * rowHeight };
                    break;
                }
            }
        }

        if (viewport != nullptr)
            viewport->setViewPosition (position);

        // A current preset hidden in a collapsed folder leaves nothing selected.
        if (const int current = findFirstVisibleCurrentRow(); current >= 0)
        {
            listBox.selectRow (current, true, true);

            // After a toggle the folder stays in view instead of the list jumping to the current
            // preset.
            if (!scrollToFolder)
                scrollToRow (current);
        }
        else
        {
            listBox.deselectAllRows();
        }

        repaint();
    }

    void PresetCalloutContent::fitToRows()
    {
        // Visible rows are capped at maxRowsTall and the rest scroll. For example, 3 rows under
        // the cap give 3 * rowHeight + 2 * inset, and no rows give just the two insets.
        const int height = rowHeight * juce::jmin (maxRowsTall, (int) visibleRows.size()) + 2 * inset;
        auto* box = findEnclosingCallOutBox (getParentComponent());

        // Before the content sits in a box, only its own height follows the rows.
        if (box == nullptr)
        {
            if (height != getHeight())
                setSize (getWidth(), height);

            return;
        }

        // The target is taken before resizing, because the resize can move the box.
        const auto target = hasFixedTopLeft ? fixedTopLeft : box->getPosition();

        if (height != getHeight())
        {
            setSize (getWidth(), height);
            // The box is given the content's new size straight away, then moved to the target.
            box->setBounds (box->getX(), box->getY(), getWidth(), height);
        }

        box->setTopLeftPosition (target);

        // The box re-places itself after its content changed size; put it back once that is done.
        boxRepins.callAfterDelay (1, [safeBox = juce::Component::SafePointer<juce::CallOutBox> (box), target]
            {
                // The SafePointer skips the delayed move if the box was deleted in the meantime.
                if (safeBox != nullptr)
                    safeBox->setTopLeftPosition (target); });
    }

    void PresetCalloutContent::scrollToRow (int row)
    {
        if (auto* viewport = listBox.getViewport())
            viewport->setViewPosition (viewport->getViewPositionX(), juce::jmax (0, row - 1) * rowHeight);
    }

    void PresetCalloutContent::selectCurrentRow()
    {
        if (const int current = findFirstVisibleCurrentRow(); current >= 0)
        {
            listBox.selectRow (current, true, true);
            scrollToRow (current);
        }
    }

    juce::CallOutBox* PresetCalloutContent::findEnclosingCallOutBox (juce::Component* component)
    {
        // The search starts at the given component itself and walks up through its parents.
        for (auto* c = component; c != nullptr; c = c->getParentComponent())
            if (auto* box = dynamic_cast<juce::CallOutBox*> (c))
                return box;

        return nullptr;
    }

    void PresetCalloutContent::invokeDismiss (juce::Component::SafePointer<juce::Component> content)
    {
        // The SafePointer is null when the callback just called has deleted this content, and then
        // onDismiss is not reached.
        if (auto* popup = dynamic_cast<PresetCalloutContent*> (content.getComponent()))
            callCopy (popup->onDismiss);
    }

    void PresetCalloutContent::resized()
    {
        // Widths and heights are held at zero or more when the content is smaller than two insets.
        listBox.setBounds (inset, inset, juce::jmax (0, getWidth() - 2 * inset), juce::jmax (0, getHeight() - 2 * inset));

        // The first resize after construction is the first moment the viewport has a size to
        // scroll in.
        if (std::exchange (pendingScrollToCurrent, false))
            selectCurrentRow();
    }

    void PresetCalloutContent::paint (juce::Graphics& g)
    {
        auto style = makePopupPanelStyle (juce::Colour::fromString ("FF4C4C4C"));
        style.cornerRadius = 12.0f;
        paintPanel (g, getLocalBounds().toFloat(), style);
    }

    void PresetCalloutContent::listBoxItemClicked (int row, const juce::MouseEvent&)
    {
        if (!isValidRow (row, visibleRows))
            return;

        // This is a copy, because toggleFolder rebuilds visibleRows and the callbacks may delete
        // this content.
        const auto clicked = visibleRows[(size_t) row];
        const juce::Component::SafePointer<juce::Component> safeThis (this);

        switch (clicked.kind)
        {
            case PresetEntry::folder:
                // A folder click only changes which rows show; the menu stays open and nothing is
                // left selected.
                toggleFolder (clicked);
                listBox.deselectAllRows();
                break;
            case PresetEntry::preset:
                listBox.selectRow (row, true, true);
                callCopy (onSelect, clicked.key);
                invokeDismiss (safeThis);
                break;
            case PresetEntry::separator:
                listBox.deselectAllRows();
                break;
            case PresetEntry::saveAction:
                callCopy (onSave);
                invokeDismiss (safeThis);
                break;
            case PresetEntry::deleteAction:
                // A delete click dismisses the menu even while delete is disabled; only the
                // callback is skipped.
                if (deleteEnabled)
                    callCopy (onDelete);

                invokeDismiss (safeThis);
                break;
            default:
                break;
        }
    }

    void PresetCalloutContent::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
    {
        if (!isValidRow (row, visibleRows))
            return;

        const auto& entry = visibleRows[(size_t) row];
        const bool actsOnClick = entry.kind == PresetEntry::preset || entry.kind == PresetEntry::saveAction
                                 || entry.kind == PresetEntry::deleteAction;

        std::optional<juce::Colour> highlight;

        // The current preset is always highlighted. Save and delete are highlighted when selected,
        // delete only while enabled. Hover shading goes only to clickable rows, so folders and
        // separators never get it.
        if (entry.kind == PresetEntry::preset && entry.isCurrent)
            highlight = highlightColour;
        else if ((entry.kind == PresetEntry::saveAction && rowIsSelected)
                 || (entry.kind == PresetEntry::deleteAction && rowIsSelected && deleteEnabled))
            highlight = highlightColour;
        else if (actsOnClick && row == listBox.hoveredRow)
            highlight = hoverColour;

        if (highlight.has_value())
        {
            g.setColour (*highlight);
            g.fillRoundedRectangle (juce::Rectangle<int> (4, 2, juce::jmax (0, width - 8), juce::jmax (0, height - 4)).toFloat(), 12.0f);
        }

        // tw leaves 20 px at the right. A folder name gives up a further 26 px so it does not run
        // into the icon drawn at tw - 10.
        const int tw = juce::jmax (0, width - 20);
        const int th = juce::jmax (0, height);
        const auto centredLeft = juce::Justification::centredLeft;

        switch (entry.kind)
        {
            case PresetEntry::folder:
                g.setFont (makeMontserratBoldFont (18.0f));
                g.setColour (juce::Colours::white);
                g.drawText (entry.label, 10, 0, tw - juce::jmin (26, tw), th, centredLeft, true);
                drawFolderIcon (g, juce::Rectangle<int> (tw - 10, 6, 20, juce::jmax (0, height - 12)).toFloat(),
                    isFolderExpanded (entry) ? 0.9f : 0.45f);
                break;
            case PresetEntry::preset:
                g.setFont (makeMontserratFontWithFallback (17.0f));
                g.setColour (juce::Colours::white);

                // The current preset gets a tick in its first 16 px before the name. Other names
                // are padded with leading spaces in place of the tick.
                if (entry.isCurrent)
                {
                    const int iw = juce::jmin (16, tw);
                    drawCurrentTick (g, juce::Rectangle<int> (12, 6, juce::jmax (0, iw - 4), juce::jmax (0, th - 12)).toFloat());
                    g.setColour (juce::Colours::white);
                    g.drawText ("  " + entry.label, iw + 10, 0, tw - iw, th, centredLeft, true);
                }
                else
                {
                    g.drawText ("       " + entry.label, 10, 0, tw, th, centredLeft, true);
                }
                break;
            case PresetEntry::separator:
                g.setColour (juce::Colour (0xFF000000));
                // The separator is a 1 px line at half the row height, 8 px in from each side.
                g.drawLine (8.0f, (float) (height / 2), (float) (width - 8), (float) (height / 2), 1.0f);
                break;
            case PresetEntry::saveAction:
                g.setFont (makeMontserratFontWithFallback (17.0f));
                g.setColour (juce::Colours::white);
                g.drawText ("Save Preset", 10, 0, tw, th, centredLeft, true);
                break;
            case PresetEntry::deleteAction:
                g.setFont (makeMontserratFontWithFallback (17.0f));
                // A disabled delete row is still drawn, only in disabledTextColour.
                g.setColour (deleteEnabled ? juce::Colours::white : disabledTextColour);
                g.drawText ("Delete Current Preset", 10, 0, tw, th, centredLeft, true);
                break;
            default:
                break;
        }
    }
} // namespace ZelDialog
