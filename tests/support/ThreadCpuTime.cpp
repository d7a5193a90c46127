/*
 * Reads the calling thread's processor time with each platform's own call, and times work by its
 * fastest run.
 */
#include "ThreadCpuTime.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <limits>

#if JUCE_WINDOWS
#include <windows.h>
#else
#include <time.h>
#endif

double threadCpuMilliseconds()
{
#if JUCE_WINDOWS
    FILETIME created {}, exited {}, kernel {}, user {};

    // A failed query reads as 0 ms.
    if (!GetThreadTimes (GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0.0;

    const auto hundredsOfNanoseconds = [] (const FILETIME& t)
    { return (double) ((juce::uint64) t.dwHighDateTime << 32 | t.dwLowDateTime); };

    // Kernel plus user time comes in 100 ns units; dividing by 10000 gives milliseconds, so
    // 25,000,000 units is 2500 ms.
    return (hundredsOfNanoseconds (kernel) + hundredsOfNanoseconds (user)) / 10000.0;
#else
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
#endif
}

double fastestThreadCpuMilliseconds (const std::function<void()>& work, int runs)
{
    // Starting from the largest double lets the first run win; with runs at 0 or less, that value
    // is returned.
    auto fastest = std::numeric_limits<double>::max();

    for (int run = 0; run < runs; ++run)
    {
        const auto start = threadCpuMilliseconds();
        work();
        fastest = std::min (fastest, threadCpuMilliseconds() - start);
    }

    return fastest;
}
