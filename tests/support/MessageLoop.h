#pragma once

#include <functional>

namespace MessageLoop
{
    /** A deadline that only ends the wait for something that never comes: on a loaded machine
        the framework's timers and messages can be late by far more than their own times. */
    constexpr int generousDeadlineMs = 10000;

    /** Runs the message loop until done() holds or maxMs have passed; true when it held. */
    bool runUntil (const std::function<bool()>& done, int maxMs = generousDeadlineMs);
} // namespace MessageLoop
