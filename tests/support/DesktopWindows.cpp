#include "DesktopWindows.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
#include <dxgi.h>
#endif

bool desktopWindowsAvailable()
{
#if JUCE_WINDOWS
    // The same first step the framework takes for its first window.
    IDXGIFactory* factory = nullptr;

    if (FAILED (CreateDXGIFactory (__uuidof(IDXGIFactory), reinterpret_cast<void**> (&factory))) || factory == nullptr)
        return false;

    factory->Release();
    return true;
#else
    return true;
#endif
}
