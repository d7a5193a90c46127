#pragma once

#include <juce_core/juce_core.h>

/** The user's roaming application-data folder, which holds the preset library; an empty File when
    the system cannot name one (the caller then runs without a library). */
juce::File getUserAppDataFolder();
