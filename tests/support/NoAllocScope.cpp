/*
 * Replaces every global new and delete, when TRIMBEL_COUNT_HEAP_CALLS is nonzero, so that heap
 * calls made on a thread while a NoAllocScope is alive on it are tallied. The tally is per thread,
 * and scopes nest by counting, so calls outside any scope or on other threads go unseen. An
 * allocation adds to calls, to allocations and to the largest size; a non-null release adds to
 * calls only. Every block comes from malloc, and aligned ones keep their malloc start just below
 * the returned address for the aligned delete to free.
 */
#include "NoAllocScope.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifndef TRIMBEL_COUNT_HEAP_CALLS
#define TRIMBEL_COUNT_HEAP_CALLS 1
#endif

namespace
{
    // Scope depth and the counters that NoAllocScope reads and resets.
    struct Tally
    {
        int scopes = 0;
        int calls = 0;
        int allocations = 0;
        std::size_t largest = 0;
    };

    // Per thread, so that one thread's scope ignores what other threads allocate meanwhile.
    thread_local Tally tally;

#if TRIMBEL_COUNT_HEAP_CALLS

    void noteAllocation (std::size_t size) noexcept
    {
        // The block is allocated either way; only the counting waits for an open scope.
        if (tally.scopes > 0)
        {
            ++tally.calls;
            ++tally.allocations;
            tally.largest = std::max (tally.largest, size);
        }
    }

    void noteRelease (void* p) noexcept
    {
        // Deleting null does nothing, so it is not counted as a heap call.
        if (p != nullptr && tally.scopes > 0)
            ++tally.calls;
    }

    void* allocate (std::size_t size) noexcept
    {
        noteAllocation (size);
        // malloc(0) may return null, which a successful new must not; one byte keeps a zero-size
        // new non-null.
        return std::malloc (size == 0 ? 1 : size);
    }

    // Aligned blocks come from malloc too, over-allocated, with the start of the malloc block
    // stored just before the aligned address; this works with every C runtime, Windows' included.
    void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
    {
        noteAllocation (size);
        // At least a pointer's size, so the stored pointer just below the aligned address is
        // itself aligned.
        const auto align = std::max ((std::size_t) alignment, sizeof (void*));
        // Room for the block, the stored pointer and up to align bytes of padding.
        auto* raw = static_cast<char*> (std::malloc (size + align + sizeof (void*)));
        if (raw == nullptr)
            return nullptr;

        // Rounds up past the stored pointer's slot: raw 0x1000, pointer size 8, align 64 gives
        // 0x1008 rounded up to 0x1040.
        const auto address = ((std::uintptr_t) (raw + sizeof (void*)) + align - 1) & ~(std::uintptr_t) (align - 1);
        auto* aligned = reinterpret_cast<void**> (address);
        aligned[-1] = raw;
        return aligned;
    }

    void release (void* p) noexcept
    {
        noteRelease (p);
        std::free (p);
    }

    void releaseAligned (void* p) noexcept
    {
        noteRelease (p);
        // Null must not be dereferenced to find a malloc start.
        if (p != nullptr)
            std::free (static_cast<void**> (p)[-1]);
    }

    void* allocateOrThrow (std::size_t size)
    {
        if (auto* p = allocate (size))
            return p;
        throw std::bad_alloc();
    }

    void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
    {
        if (auto* p = allocateAligned (size, alignment))
            return p;
        throw std::bad_alloc();
    }
#endif
} // namespace

bool NoAllocScope::isCounting() noexcept { return TRIMBEL_COUNT_HEAP_CALLS != 0; }
NoAllocScope::NoAllocScope() noexcept { ++tally.scopes; }
NoAllocScope::~NoAllocScope() { --tally.scopes; }
// Releases count as well as allocations, so freeing inside a scope is a violation too.
int NoAllocScope::violations() noexcept { return tally.calls; }
int NoAllocScope::allocations() noexcept { return tally.allocations; }
std::size_t NoAllocScope::largestAllocation() noexcept { return tally.largest; }

// Leaves the scope depth alone, so a scope still open keeps counting afterwards.
void NoAllocScope::resetViolations() noexcept
{
    tally.calls = 0;
    tally.allocations = 0;
    tally.largest = 0;
}

#if TRIMBEL_COUNT_HEAP_CALLS

// Every replaceable global allocation and deallocation function. Sanitizer builds leave them out:
// the sanitizers' own allocators must see every call.
void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { releaseAligned (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { releaseAligned (p); }
#endif
