#pragma once

#include <juce_core/juce_core.h>

/** Makes a new, empty folder named prefix plus a random part in the system's temporary folder,
    for the caller alone: the system creates it only if the name is free, so two processes that
    ask at the same moment never get the same one. Returns File() when it could not be made. */
juce::File createUniqueTemporaryFolder (const juce::String& prefix);
