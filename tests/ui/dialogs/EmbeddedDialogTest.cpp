// The embedded dialog framework over a real editor: one result per dialog whatever the user
// does, the stacking of several dialogs, and the editor closing under an open dialog.

#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/DialogOpeners.h"
#include "ui/dialogs/EmbeddedDialog.h"

#include <thread>

using namespace EditorTest;
using namespace DialogTest;

namespace
{
    /** A content that reports its own destruction and can refuse plain Return. */
    struct ProbeContent : ZelDialog::ZelModalContent
    {
        // destroyedFlag may be null, in which case the destructor reports nothing.
        explicit ProbeContent (bool* destroyedFlag, bool plainReturnConfirms = true)
            : destroyed (destroyedFlag)
            , returnConfirms (plainReturnConfirms)
        {
        }

        ~ProbeContent() override
        {
            if (destroyed != nullptr)
                *destroyed = true;
        }

        // Lets a test decide whether plain Return confirms. The host consults this before
        // consuming the key.
        bool returnKeyConfirms() const override { return returnConfirms; }

        bool* destroyed;
        bool returnConfirms;
    };

    const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);
    const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    const juce::KeyPress ctrlReturnKey (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0);
    const juce::KeyPress shiftReturnKey (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0);
} // namespace

// openConfirm shows a confirm dialog that answers into log. Its ASSERT only returns from the
// helper, so the calling test carries on after a failure.
class EmbeddedDialog : public EditorFixture
{
protected:
    void openConfirm (const juce::String& cancelText = "Cancel")
    {
        showConfirm (editor.get(), "Title", "Message", "Confirm", cancelText, log.confirmCallback());
        ASSERT_EQ (editor->openDialogCount, 1);
    }

    ResultLog log;
};

// Each value is one way a dialog gets ended, including repeats and late keys that must not produce
// a second answer.
enum class Action
{
    confirmButton,
    cancelButton,
    escape,
    returnKey,
    ctrlReturn,
    shiftReturn,
    confirmThenEscape,
    doubleConfirm,
    returnThenEscape
};

struct ResultCase
{
    const char* name;
    Action action;
    int expected;
};

class DialogResults : public EmbeddedDialog,
                      public ::testing::WithParamInterface<ResultCase>
{
};

TEST_P (DialogResults, EachDialogAnswersExactlyOnceAndCloses)
{
    openConfirm();
    auto* host = topHost (*editor);
    auto* content = topContent<ZelDialog::ConfirmContent> (*editor);
    ASSERT_NE (content, nullptr);
    // The SafePointer becomes null once the host is deleted. That lets the test see the answered
    // dialog is gone and keeps the late-key case from touching a deleted host.
    juce::Component::SafePointer<juce::Component> safeHost (host);

    switch (GetParam().action)
    {
        case Action::confirmButton:
            clickButton (content->confirmButton);
            break;
        case Action::cancelButton:
            clickButton (content->cancelButton);
            break;
        case Action::escape:
            // A key returns true at once, but its result is queued and only appears after the
            // pump.
            EXPECT_TRUE (host->keyPressed (escapeKey));
            EXPECT_TRUE (log.results.empty()) << "a key's result arrives only after its handler";
            break;
        case Action::returnKey:
            EXPECT_TRUE (host->keyPressed (returnKey));
            EXPECT_TRUE (log.results.empty());
            break;
        case Action::ctrlReturn:
            EXPECT_TRUE (host->keyPressed (ctrlReturnKey));
            break;
        case Action::shiftReturn:
            EXPECT_TRUE (host->keyPressed (shiftReturnKey));
            break;
        case Action::confirmThenEscape:
            // A button click answers and deletes the dialog synchronously, so the escape below
            // normally never runs.
            clickButton (content->confirmButton);
            // The dialog is gone already; a late key finds nothing to answer.
            if (safeHost != nullptr)
                host->keyPressed (escapeKey);
            break;
        case Action::doubleConfirm:
        {
            // The finisher is copied first, so the second call still goes through the copy after
            // the first one has ended the dialog; only the first call counts.
            auto finisher = host->onFinished;
            finisher (1);
            finisher (1);
            break;
        }
        case Action::returnThenEscape:
            // Return queues a confirm. The Escape that follows before delivery must not replace
            // it, so the expected result stays 1.
            host->keyPressed (returnKey);
            host->keyPressed (escapeKey);
            break;
    }

    // The pump lets every queued answer arrive before the single-answer and cleanup checks.
    pump (30);

    ASSERT_EQ (log.results.size(), 1u);
    EXPECT_EQ (log.results[0], GetParam().expected);
    EXPECT_EQ (safeHost, nullptr) << "the answered dialog is deleted";
    EXPECT_EQ (editor->openDialogCount, 0);
    EXPECT_TRUE (editor->openDialogs.empty());
    EXPECT_EQ (editor->topDialog, nullptr);
}

// Confirming by button or by any Return form gives 1; cancel and Escape give 0.
INSTANTIATE_TEST_SUITE_P (Actions, DialogResults,
    ::testing::Values (ResultCase { "confirmButton", Action::confirmButton, 1 },
        ResultCase { "cancelButton", Action::cancelButton, 0 }, ResultCase { "escape", Action::escape, 0 },
        ResultCase { "return", Action::returnKey, 1 }, ResultCase { "ctrlReturn", Action::ctrlReturn, 1 },
        ResultCase { "shiftReturn", Action::shiftReturn, 1 },
        ResultCase { "confirmThenEscape", Action::confirmThenEscape, 1 },
        ResultCase { "doubleConfirm", Action::doubleConfirm, 1 },
        ResultCase { "returnThenEscape", Action::returnThenEscape, 1 }),
    [] (const ::testing::TestParamInfo<ResultCase>& param)
    { return std::string (param.param.name); });

// The host returns false for ordinary keys so they travel on to other handlers. With
// returnKeyConfirms false, plain Return is passed on too, yet Ctrl+Return still confirms with 1.
TEST_F (EmbeddedDialog, OnlyEscapeAndReturnAreConsumedAndPlainReturnFollowsTheContent)
{
    bool destroyed = false;
    int delivered = 0, lastResult = -1;
    showEmbeddedDialog (editor.get(), std::make_unique<ProbeContent> (&destroyed, false), nullptr,
        [&] (ZelDialog::ZelModalContent*, int result)
        {
            ++delivered;
            lastResult = result;
        });

    auto* host = topHost (*editor);
    ASSERT_NE (host, nullptr);
    EXPECT_FALSE (host->keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (host->keyPressed (juce::KeyPress (juce::KeyPress::tabKey)));
    EXPECT_FALSE (host->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (host->keyPressed (returnKey)) << "this content leaves plain Return alone";
    pump (20);
    EXPECT_EQ (delivered, 0);

    EXPECT_TRUE (host->keyPressed (ctrlReturnKey));
    pump (20);
    EXPECT_EQ (delivered, 1);
    EXPECT_EQ (lastResult, 1);
    // Answering deletes the host, and the content with it.
    EXPECT_TRUE (destroyed) << "the content goes with its host";
}

TEST_F (EmbeddedDialog, ABackdropClickNeitherAnswersNorPassesThrough)
{
    openConfirm();
    auto* host = topHost (*editor);
    // getComponentAt finds nothing on an invisible component, so the editor must be visible for
    // the hit tests.
    editor->setVisible (true);

    // The host covers the whole editor, so points over the corner and over the preset button both
    // land on the host.
    EXPECT_EQ (editor->getComponentAt (2, 2), host) << "the backdrop takes clicks meant for the editor";
    EXPECT_EQ (editor->getComponentAt (editor->presetDisplayButton.getBounds().getCentre()), host);

    // A click on the backdrop neither answers nor closes the dialog.
    click (*host);
    pump (20);
    EXPECT_TRUE (log.results.empty());
    EXPECT_EQ (editor->openDialogCount, 1);
}

// A request made off the message thread, with no editor, or with a component that is not the
// editor is refused. In each case the content is destroyed and the callback never runs.
TEST_F (EmbeddedDialog, OpeningOffTheMessageThreadShowsNothingAndNeverAnswers)
{
    bool destroyed = false;
    bool called = false;
    std::thread worker ([&]
        { showEmbeddedDialog (editor.get(), std::make_unique<ProbeContent> (&destroyed), nullptr,
              [&] (ZelDialog::ZelModalContent*, int)
              { called = true; }); });
    worker.join();
    // The pump after the join proves nothing was queued to show the dialog later either.
    pump (20);

    EXPECT_TRUE (destroyed);
    EXPECT_FALSE (called);
    EXPECT_EQ (editor->openDialogCount, 0);
    EXPECT_TRUE (editor->openDialogs.empty());

    destroyed = false;
    showEmbeddedDialog (nullptr, std::make_unique<ProbeContent> (&destroyed), nullptr, nullptr);
    EXPECT_TRUE (destroyed) << "no editor, no dialog";

    juce::Component notAnEditor;
    destroyed = false;
    showEmbeddedDialog (&notAnEditor, std::make_unique<ProbeContent> (&destroyed), nullptr, nullptr);
    EXPECT_TRUE (destroyed);
    EXPECT_EQ (notAnEditor.getNumChildComponents(), 0);
}

TEST_F (EmbeddedDialog, AResultFromAWorkerThreadArrivesOnceOnTheMessageThread)
{
    openConfirm();
    auto finisher = topHost (*editor)->onFinished;
    std::atomic<bool> deliveredOnWorker { false };

    // Two threads race to answer with different results; which of them wins is not checked, only
    // that one answer arrives.
    std::thread first ([&]
        { finisher (0); });
    std::thread second ([&]
        { finisher (1); });
    first.join();
    second.join();
    // The log is read before pumping, so any entry here would mean a result was delivered on a
    // worker thread.
    deliveredOnWorker = !log.results.empty();
    pump (30);

    EXPECT_FALSE (deliveredOnWorker.load());
    ASSERT_EQ (log.results.size(), 1u);
    EXPECT_EQ (editor->openDialogCount, 0);
}

TEST_F (EmbeddedDialog, ClosingTheEditorUnderAnOpenDialogDeliversNothing)
{
    bool destroyed = false;
    int delivered = 0;
    showEmbeddedDialog (editor.get(), std::make_unique<ProbeContent> (&destroyed), nullptr,
        [&] (ZelDialog::ZelModalContent*, int)
        { ++delivered; });
    auto* host = topHost (*editor);
    ASSERT_NE (host, nullptr);

    // A result is on its way when the window closes.
    host->keyPressed (escapeKey);
    // The finisher is copied before the editor goes, so it can still be called afterwards; that
    // late call must deliver nothing.
    auto finisher = host->onFinished;
    destroyEditor();
    EXPECT_TRUE (destroyed);

    pump (30);
    finisher (1);
    pump (10);
    EXPECT_EQ (delivered, 0);
}

TEST_F (EmbeddedDialog, ClosingTheEditorWithTheNameDialogOpenDeliversNothing)
{
    showPresetNameDialog (editor.get(), "Save Preset", "Enter a name", "Kick", log.nameCallback());
    auto* content = topContent<ZelDialog::PresetNameContent> (*editor);
    ASSERT_NE (content, nullptr);

    // Return in the name field queues a confirm; destroying the editor before the pump must drop
    // it.
    content->textEditor.keyPressed (returnKey);
    destroyEditor();
    pump (30);
    EXPECT_TRUE (log.results.empty());
}

TEST_F (EmbeddedDialog, NewDialogsStackOnTopAndAnyEntryCanBeDismissed)
{
    openConfirm();
    auto* older = topHost (*editor);
    showConfirm (editor.get(), "Second", "Message", "OK", "Cancel", log.confirmCallback());
    auto* newer = topHost (*editor);

    EXPECT_EQ (editor->openDialogCount, 2);
    EXPECT_NE (older, newer);
    EXPECT_EQ (editor->topDialog.getComponent(), newer);
    EXPECT_EQ (editor->getChildComponent (editor->getNumChildComponents() - 1), newer);
    // The newest host covers the editor, which is why it catches every click while on top.
    EXPECT_EQ (newer->getBounds(), editor->getLocalBounds());

    // The window's stacking rule keeps the top dialog above everything, the popups included.
    editor->restoreZOrder();
    editor->infoPanel.toFront (false);
    editor->restoreZOrder();
    EXPECT_EQ (editor->getChildComponent (editor->getNumChildComponents() - 1), newer);

    juce::Component::SafePointer<juce::Component> safeNewer (newer);
    // Dismissing the older host leaves the newer one alive and on top, without answering either.
    editor->dismissDialog (older);
    EXPECT_EQ (editor->openDialogCount, 1);
    EXPECT_EQ (editor->topDialog.getComponent(), newer);
    EXPECT_NE (safeNewer, nullptr);
    EXPECT_TRUE (log.results.empty()) << "dismissing is not answering";

    // A host that is no longer in the stack changes nothing.
    juce::Component stranger;
    // A component that is not in the stack is ignored.
    editor->dismissDialog (&stranger);
    EXPECT_EQ (editor->openDialogCount, 1);

    // Escape on the remaining dialog answers 0 and empties the stack.
    EXPECT_TRUE (newer->keyPressed (escapeKey));
    pump (20);
    ASSERT_EQ (log.results.size(), 1u);
    EXPECT_EQ (log.results[0], 0);
    EXPECT_EQ (editor->openDialogCount, 0);
}

// A dismiss from a worker thread is deferred: the count stays 1 after the join and drops to 0 only
// after the pump, with no answer.
TEST_F (EmbeddedDialog, DismissingFromAWorkerThreadHappensOnTheMessageThread)
{
    openConfirm();
    auto* host = topHost (*editor);
    std::thread worker ([&]
        { editor->dismissDialog (host); });
    worker.join();
    EXPECT_EQ (editor->openDialogCount, 1);
    pump (20);
    EXPECT_EQ (editor->openDialogCount, 0);
    EXPECT_TRUE (log.results.empty());
}

TEST_F (EmbeddedDialog, ADialogOpenedFromAResultEndsUpAloneOnTop)
{
    int secondResult = -1;
    // The first dialog's callback opens the second. The click answers synchronously, so the second
    // dialog already exists when clickButton returns.
    showConfirm (editor.get(), "First", "Message", "OK", "Cancel",
        [this, &secondResult] (int)
        {
            // The second dialog has an empty cancel text, so OK alone shows; escape still answers
            // 0.
            showConfirm (editor.get(), "Second", "Message", "OK", "", [&secondResult] (int r)
                { secondResult = r; });
        });

    clickButton (topContent<ZelDialog::ConfirmContent> (*editor)->confirmButton);
    EXPECT_EQ (editor->openDialogCount, 1);
    auto* second = topContent<ZelDialog::ConfirmContent> (*editor);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->titleLabel.getText(), "Second");
    EXPECT_EQ (editor->getChildComponent (editor->getNumChildComponents() - 1), topHost (*editor));

    topHost (*editor)->keyPressed (escapeKey);
    pump (20);
    EXPECT_EQ (secondResult, 0);
    EXPECT_EQ (editor->openDialogCount, 0);
}

// ProbeContent sets no size, so the host gives it 480 by 384 and centres it in the 512 by 528
// editor at (16, 72). The 180-high confirm card lands at (16, (528 - 180) / 2), which is (16,
// 174).
TEST_F (EmbeddedDialog, TheCardIsCentredAndAnEmptyCardTakesTheDefaultSize)
{
    bool destroyed = false;
    showEmbeddedDialog (editor.get(), std::make_unique<ProbeContent> (&destroyed), nullptr, nullptr);
    auto* host = topHost (*editor);
    EXPECT_EQ (host->content->getBounds(), juce::Rectangle<int> ((512 - 480) / 2, (528 - 384) / 2, 480, 384));

    showConfirm (editor.get(), "Title", "Message", "OK", "", nullptr);
    EXPECT_EQ (topHost (*editor)->content->getBounds(), juce::Rectangle<int> (16, 174, 480, 180));

    // An empty callback still lets the dialog close.
    topHost (*editor)->keyPressed (escapeKey);
    pump (20);
    EXPECT_EQ (editor->openDialogCount, 1);

    // The first card holds the address of this test's flag: close it while the flag still lives.
    topHost (*editor)->keyPressed (escapeKey);
    pump (20);
    EXPECT_EQ (editor->openDialogCount, 0);
    EXPECT_TRUE (destroyed);
}
