#include "AllocationCounter.h"

#include "tests/support/NoAllocScope.h"

#include <optional>

// The global allocation functions are replaced once for the whole test binary, in
// tests/support/NoAllocScope.cpp; this counter reads the same per-thread tally.

namespace
{
    thread_local std::optional<NoAllocScope> activeScope;
} // namespace

AllocationCounter::AllocationCounter()
{
    NoAllocScope::resetViolations();
    activeScope.emplace();
}

AllocationCounter::~AllocationCounter() { activeScope.reset(); }
int AllocationCounter::count() const noexcept { return NoAllocScope::allocations(); }
std::size_t AllocationCounter::largest() const noexcept { return NoAllocScope::largestAllocation(); }
