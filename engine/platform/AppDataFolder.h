#pragma once

#include <juce_core/juce_core.h>

/** The user's roaming application-data folder, which holds the preset library: on Windows the
    shell's CSIDL_APPDATA folder, elsewhere the framework's user application-data folder. Nothing is
    created. An empty File when the system cannot name one, or names one under a home folder that
    does not exist (the caller then runs without a library). */
juce::File getUserAppDataFolder();
