#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The installed typefaces that draw characters our embedded fonts lack, best first: the
    platform's default sans-serif, then well-known faces with wide script coverage (Hebrew,
    Armenian, Greek, Cyrillic, CJK...). Only faces that are installed are listed; each comes in
    its bold style when asked for bold and the family has one. Found once per process and style
    on first use (it scans the installed fonts) and kept for the life of the process. */
std::vector<juce::Typeface::Ptr> getSystemFallbackTypefaces (bool bold);
