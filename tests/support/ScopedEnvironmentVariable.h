#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

/** Sets a variable of this process's environment for a scope and puts back what was there
    (the old value, or no variable at all). Portable: MinGW declares no setenv/unsetenv.

        { ScopedEnvironmentVariable home ("HOME", folder.getFullPathName()); makeProcessor(); }

    On Windows a variable cannot hold an empty value: setting "" removes it there.
*/
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* name, const juce::String& value);
    ~ScopedEnvironmentVariable();

    ScopedEnvironmentVariable (const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator= (const ScopedEnvironmentVariable&) = delete;

    /** Sets the variable for the rest of the process; false when the system refused. */
    static bool set (const char* name, const juce::String& value);

    /** Removes the variable for the rest of the process; false when the system refused. */
    static bool unset (const char* name);

private:
    std::string name;
    std::optional<std::string> previous;
};
