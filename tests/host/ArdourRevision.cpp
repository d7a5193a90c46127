// Ardour's library exports its revision string, and the plug-in reads it from the process to tell
// Ardour versions apart. The host test exports one of its own, so that it can present itself as a
// given Ardour version; null stands for an Ardour whose version cannot be had.
namespace ARDOUR
{
    extern const char* revision;
    const char* revision = nullptr;
} // namespace ARDOUR
