/*
 * Finds the row under the mouse for a hover highlight that the model paints. It does this by
 * listening to the viewport's content component, where the row components get their mouse events,
 * and turning each move or drag position into a row index. The index goes into hoveredRow, and
 * each change repaints only the old row and the new one. The listener is attached in the
 * constructor and again after every resize, since the viewport's content may not exist yet or may
 * be replaced. The destructor detaches it from whichever component was last listened to.
 */
#include "ui/dialogs/HoverListBox.h"

namespace ZelDialog
{
    HoverListBox::HoverListBox (const juce::String& name, juce::ListBoxModel* listModel)
        : juce::ListBox (name, listModel)
    {
        attachToViewportContent();
    }

    HoverListBox::~HoverListBox()
    {
        if (auto* listened = listenedComponent.getComponent())
            listened->removeMouseListener (this);
    }

    // Calling this again with the same content adds nothing, so repeated resizes never register
    // this twice; a new content takes the listener over from the old one.
    void HoverListBox::attachToViewportContent()
    {
        auto* listViewport = getViewport();
        auto* content = listViewport != nullptr ? listViewport->getViewedComponent() : nullptr;

        if (content == nullptr)
            return;

        auto* listened = listenedComponent.getComponent();

        if (listened != nullptr && listened != content)
            listened->removeMouseListener (this);

        if (listened != content)
            content->addMouseListener (this, true);

        listenedComponent = content;
    }

    void HoverListBox::resized()
    {
        juce::ListBox::resized();
        attachToViewportContent();
    }

    void HoverListBox::mouseMove (const juce::MouseEvent& e)
    {
        updateHoveredRow (e);
    }

    void HoverListBox::mouseDrag (const juce::MouseEvent& e)
    {
        updateHoveredRow (e);
    }

    void HoverListBox::mouseExit (const juce::MouseEvent&)
    {
        // hoveredRow is cleared before the repaint, so the old row paints without its highlight.
        // onMouseExit runs even when no row was hovered.
        if (hoveredRow != -1)
        {
            const int old = hoveredRow;
            hoveredRow = -1;

            if (old >= 0)
                repaintRow (old);
        }

        if (onMouseExit)
            onMouseExit();
    }

    void HoverListBox::updateHoveredRow (const juce::MouseEvent& e)
    {
        // The position is moved into list-box coordinates, then shifted by the scroll offset and
        // by the viewport's offset in the list box. Example: row height 30, local.y 50, scroll 60,
        // viewport at 0 gives contentY 110 and row 3.
        const auto local = e.getEventRelativeTo (this).getPosition();
        int row = -1;

        if (local.x >= 0 && local.x < getWidth())
        {
            auto* listViewport = getViewport();
            const int viewY = listViewport != nullptr ? listViewport->getViewPositionY() : 0;
            const int viewportY = listViewport != nullptr ? listViewport->getY() : 0;
            // At least 1, so a zero row height cannot divide by zero.
            const int rowHeightPx = juce::jmax (1, getRowHeight());
            const int contentY = local.y + viewY - viewportY;
            const int numRows = getModel() != nullptr ? getModel()->getNumRows() : 0;
            row = contentY / rowHeightPx;

            // A point above the first row would truncate to row 0.
            if (contentY < 0 || row >= numRows)
                row = -1;
        }

        // A mouse left or right of the list box gives -1, and an unchanged row skips the repaints.
        if (row == hoveredRow)
            return;

        const int old = hoveredRow;
        hoveredRow = row;

        if (old >= 0)
            repaintRow (old);

        if (row >= 0)
            repaintRow (row);
    }
} // namespace ZelDialog
