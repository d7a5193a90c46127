/*
 * Supplies the dialog look: the window background colour, rounded field fills in each editor's own
 * background colour and a 2 px white outline shown only while focus is inside the editor. Window
 * borders and title bars draw nothing.
 */
#include "ui/dialogs/ZelDialogLookAndFeel.h"

namespace ZelDialog
{
    LookAndFeel::LookAndFeel()
    {
        setColour (juce::ResizableWindow::backgroundColourId, juce::Colour::fromString ("FF4c4c4c"));
    }

    void LookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
    {
        g.setColour (textEditor.findColour (juce::TextEditor::backgroundColourId));
        // Reads the colour from the editor, so a per-editor setColour is honoured.
        g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, fieldCornerSize);
    }

    void LookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
    {
        // An unfocused field shows no outline at all.
        if (!textEditor.hasKeyboardFocus (true))
            return;

        juce::Path outline;
        // The half-pixel inset keeps the stroke's centre line inside the bounds.
        outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, fieldCornerSize,
            fieldCornerSize, true, true, true, true);
        g.setColour (juce::Colour (0xFFFFFFFF));
        g.strokePath (outline, juce::PathStrokeType (2.0f));
    }

    // Left empty so no window chrome is painted.
    void LookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&, juce::ResizableWindow&)
    {
    }

    void LookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int, const juce::Image*, bool)
    {
    }
} // namespace ZelDialog
