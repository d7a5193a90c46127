#pragma once

#include "engine/TrimbelAudioProcessor.h"

/** Brackets one action of the user that may change the processor's state: when the outermost
    one ends, the host hears of a change to what it saves that moved no parameter. */
class UserAction
{
public:
    explicit UserAction (TrimbelAudioProcessor& p)
        : processor (p)
    {
        processor.beginUserAction();
    }

    ~UserAction() { processor.endUserAction(); }

private:
    TrimbelAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (UserAction)
};
