#include "ScopedEnvironmentVariable.h"

#include <cstdlib>

#if JUCE_WINDOWS
#include <windows.h>
#endif

bool ScopedEnvironmentVariable::set (const char* name, const juce::String& value)
{
#if JUCE_WINDOWS
    // The C runtime keeps its own copy of the environment: change both it and the process's, so
    // getenv and GetEnvironmentVariableW (which the framework reads) agree.
    return _putenv_s (name, value.toRawUTF8()) == 0
           && SetEnvironmentVariableW (juce::String (name).toWideCharPointer(),
               value.isEmpty() ? nullptr : value.toWideCharPointer());
#else
    return ::setenv (name, value.toRawUTF8(), 1) == 0;
#endif
}

bool ScopedEnvironmentVariable::unset (const char* name)
{
#if JUCE_WINDOWS
    return _putenv_s (name, "") == 0 && (SetEnvironmentVariableW (juce::String (name).toWideCharPointer(), nullptr) || GetLastError() == ERROR_ENVVAR_NOT_FOUND);
#else
    return ::unsetenv (name) == 0;
#endif
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable (const char* variableName, const juce::String& value)
    : name (variableName)
{
    if (const auto* old = std::getenv (variableName))
        previous = old;

    set (variableName, value);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    if (previous)
        set (name.c_str(), juce::String::fromUTF8 (previous->c_str()));
    else
        unset (name.c_str());
}
