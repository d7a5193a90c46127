#pragma once

#include "ui/dialogs/EmbeddedDialogHost.h"

#include <functional>
#include <memory>

/** Connects a content's controls to the dialog's once-only finisher: (content, host, finisher). */
using DialogWiring = std::function<void (ZelDialog::ZelModalContent*, juce::Component*, std::function<void (int)>)>;

/** Receives the dialog's single result while its content still exists: 1 confirm, 0 cancel. */
using DialogResultCallback = std::function<void (ZelDialog::ZelModalContent*, int)>;

/** Shows content over the whole editor (which must be the plug-in's editor) as the new top
    dialog, then calls wireContent with the content, its host and the dialog's finisher. The
    finisher delivers the first result it is given, exactly once and on the message thread, to
    onResult, then removes the dialog; a result that finds the editor or the host gone is
    dropped. Off the message thread, or without an editor or a content, nothing is shown and
    onResult never runs. */
void showEmbeddedDialog (juce::Component* editor, std::unique_ptr<ZelDialog::ZelModalContent> content,
    DialogWiring wireContent, DialogResultCallback onResult);
