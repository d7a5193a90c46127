#pragma once

/** Counts calls to the global allocation functions made on this thread while a scope is alive.
    The test binary replaces every form of global operator new and delete; outside a scope they
    behave as usual.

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

    /** Allocations and deallocations counted on this thread since the last reset. */
    static int violations() noexcept;
    static void resetViolations() noexcept;
};
