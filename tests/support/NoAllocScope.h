#pragma once

#include <cstddef>

/** Counts calls to the global allocation functions made on this thread while a scope is alive.
    The test binary replaces every form of global operator new and delete here (the only place
    that does); outside a scope they behave as usual.

        { NoAllocScope guard; processor.processBlock (buffer, midi); }
        EXPECT_EQ (NoAllocScope::violations(), 0);
*/
class NoAllocScope
{
public:
    NoAllocScope() noexcept;
    ~NoAllocScope();

    NoAllocScope (const NoAllocScope&) = delete;
    NoAllocScope& operator= (const NoAllocScope&) = delete;

    /** False in builds without the replaced allocation functions (the sanitizer builds): nothing
        is counted there, so tests that judge by the counts skip themselves. */
    static bool isCounting() noexcept;

    /** Allocations and deallocations counted on this thread since the last reset. */
    static int violations() noexcept;

    /** Of those, the allocations alone, and the largest size asked for. */
    static int allocations() noexcept;
    static std::size_t largestAllocation() noexcept;

    static void resetViolations() noexcept;
};
