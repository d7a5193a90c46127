#pragma once

/** True when components can be put on the desktop as real windows. Always so on Linux, where the
    framework makes them even without a display. On Windows the framework needs a display adapter
    for any window (it asks DXGI for the displays' vertical blanks and fails without one), which
    Wine without a display does not provide.

        if (!desktopWindowsAvailable())
            GTEST_SKIP() << desktopWindowsSkipReason;
*/
bool desktopWindowsAvailable();

inline constexpr const char* desktopWindowsSkipReason =
    "no display adapter: desktop windows need one on Windows (Wine runs this on Xvfb)";
