#include "AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace
{
    struct Tally
    {
        bool active;
        int count;
        std::size_t largest;
    };

    thread_local Tally tally {};

    void note (std::size_t size) noexcept
    {
        if (tally.active)
        {
            ++tally.count;
            tally.largest = std::max (tally.largest, size);
        }
    }

    void* allocate (std::size_t size) noexcept
    {
        note (size);
        return std::malloc (size == 0 ? 1 : size);
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
    {
        note (size);
        void* p = nullptr;
        const auto align = std::max ((std::size_t) alignment, sizeof (void*));
        return posix_memalign (&p, align, size == 0 ? 1 : size) == 0 ? p : nullptr;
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
} // namespace

AllocationCounter::AllocationCounter() { tally = { true, 0, 0 }; }
AllocationCounter::~AllocationCounter() { tally.active = false; }
int AllocationCounter::count() const noexcept { return tally.count; }
std::size_t AllocationCounter::largest() const noexcept { return tally.largest; }

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAlignedOrThrow (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
