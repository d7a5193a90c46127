#pragma once

#include <cstddef>

/** Counts the heap allocations that the current thread makes while an instance is alive. The
    test binary replaces the global operator new and delete for this (tests/support/NoAllocScope.cpp). */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

    int count() const noexcept;
    std::size_t largest() const noexcept;
};
