#pragma once

#include <juce_core/juce_core.h>

/** One row of the preset popup. */
struct PresetEntry
{
    enum Kind
    {
        folder = 0,
        preset = 1,
        separator = 2,
        saveAction = 3,
        deleteAction = 4
    };

    /** A Kind value. */
    int kind = preset;
    /** The preset key of a preset row, the folder key of a folder row, empty otherwise. */
    juce::String key;
    /** The row's text; empty for separator, save and delete rows. */
    juce::String label;
    /** A preset row whose key is the active slot's preset. */
    bool isCurrent = false;
    /** A preset row of a factory preset. */
    bool isFactory = false;
};
