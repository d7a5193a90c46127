#pragma once

#include <juce_core/juce_core.h>

/** The user's roaming application-data folder, where the preset library lives: on Windows the
    shell's CSIDL_APPDATA folder, elsewhere JUCE's user application-data folder ($HOME/.config on
    Linux). Nothing is created; when the shell cannot name the folder the result is an empty
    juce::File, which callers must treat as "no folder" rather than as a path. */
juce::File getUserAppDataFolder();
