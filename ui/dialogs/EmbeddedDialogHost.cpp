#include "ui/dialogs/EmbeddedDialogHost.h"

namespace ZelDialog
{
    EmbeddedDialogHost::EmbeddedDialogHost (std::unique_ptr<ZelModalContent> contentToOwn, std::function<void (int)> finisher)
        : content (std::move (contentToOwn))
        , onFinished (std::move (finisher))
    {
        setOpaque (false);
        // The backdrop takes every click meant for the editor underneath, but a click on it must
        // not steal the focus from a focused child of the card.
        setInterceptsMouseClicks (true, true);
        setMouseClickGrabsKeyboardFocus (false);

        if (content != nullptr)
            addAndMakeVisible (*content);

        setWantsKeyboardFocus (true);
        startTimer (tickIntervalMs);
    }

    EmbeddedDialogHost::~EmbeddedDialogHost()
    {
        stopTimer();

        // The look-and-feel set here belongs to the content, which goes first (a no-op when
        // none is set).
        setLookAndFeel (nullptr);

        onFinished = nullptr;
        content.reset();
    }

    void EmbeddedDialogHost::finish (int result)
    {
        auto finisher = onFinished;

        if (!finisher || juce::MessageManager::getInstanceWithoutCreating() == nullptr)
            return;

        juce::MessageManager::callAsync ([finisher, result]
            {
                if (finisher)
                    finisher (result); });
    }

    void EmbeddedDialogHost::bringToFrontKeepingFocus()
    {
        toFront (false);

        // Taking the focus while a field inside already has it would cut a word short.
        if (hasKeyboardFocus (true))
        {
            rememberFocusedChild();
            return;
        }

        restoreFocus();
    }

    void EmbeddedDialogHost::rememberFocusedChild()
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (focused != nullptr && (focused == this || isParentOf (focused)))
            lastFocused = focused;
    }

    void EmbeddedDialogHost::giveFocusTo (juce::Component& child)
    {
        if (!isParentOf (&child))
            return;

        // Remembered first: while the window waits for the focus, the grab only asks for it.
        lastFocused = &child;
        child.grabKeyboardFocus();
    }

    void EmbeddedDialogHost::restoreFocus()
    {
        if (auto* previous = lastFocused.getComponent(); previous != nullptr && isParentOf (previous) && previous->isShowing())
            previous->grabKeyboardFocus();
        else
            grabKeyboardFocus();
    }

    void EmbeddedDialogHost::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (0x80000000));
    }

    void EmbeddedDialogHost::resized()
    {
        if (content == nullptr)
            return;

        const int w = content->getWidth() > 0 ? content->getWidth() : defaultContentWidth;
        const int h = content->getHeight() > 0 ? content->getHeight() : defaultContentHeight;
        content->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
    }

    bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
    {
        if (key.getKeyCode() == juce::KeyPress::escapeKey)
        {
            finish (0);
            return true;
        }

        if (key.getKeyCode() == juce::KeyPress::returnKey)
        {
            if (content != nullptr && (content->returnKeyConfirms() || key.getModifiers().isCtrlDown()))
            {
                finish (1);
                return true;
            }

            return false;
        }

        return false;
    }

    void EmbeddedDialogHost::timerCallback()
    {
        if (content != nullptr)
            content->tick (juce::Time::getMillisecondCounter());
    }
} // namespace ZelDialog
