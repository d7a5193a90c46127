/*
 * Replaces glibc's malloc family and every global operator new and delete with exported wrappers
 * that add to a per-thread count and forward to glibc's internal __libc_ allocator, so the
 * executable's calls and a loaded plug-in's land in one place. A HeapCallCounter turns counting on
 * for its thread while it lives and reports the growth since the count it read at construction;
 * isAvailable asks the dynamic linker whether these wrappers are the definitions it resolves.
 * Under a sanitizer, or without glibc, nothing is replaced and the stubs at the end count nothing.
 */
#include "HeapCallCounter.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports sanitizers through __has_feature; GCC uses the macros tested just below.
#define TRIMBEL_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TRIMBEL_SANITIZED_HEAP 1
#endif

// Sanitizers bring their own allocator and intercept these names themselves.
#if defined(__GLIBC__) && !defined(TRIMBEL_SANITIZED_HEAP)

#include <cerrno>
#include <cstddef>
#include <dlfcn.h>
#include <malloc.h>
#include <new>

// glibc's own allocator under its internal names, so the replacements can forward to it.
extern "C"
{
    // These reach glibc's allocator directly, so a wrapper that forwards here never re-enters
    // itself.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
    // Initial-exec TLS of the executable: touching it never allocates, even inside malloc.
    thread_local bool counting = false;
    // Never reset: a counter keeps the value it saw at construction and subtracts it, so the total
    // only grows.
    thread_local long heapCalls = 0;

    inline void noteCall() noexcept
    {
        if (counting)
            ++heapCalls;
    }

    // Backs the throwing operator new forms: a request of 0 bytes becomes 1 so a successful new
    // never returns null, and failure throws bad_alloc instead of returning null.
    void* allocateOrThrow (size_t size)
    {
        noteCall();
        if (auto* p = __libc_malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    // The alignment enum is passed on as a plain byte count, e.g. align_val_t{64} becomes 64.
    void* allocateAlignedOrThrow (size_t size, std::align_val_t alignment)
    {
        noteCall();
        if (auto* p = __libc_memalign (static_cast<size_t> (alignment), size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void release (void* p) noexcept
    {
        // Freeing null is not counted, so deleting a null pointer adds no heap call.
        if (p == nullptr)
            return;
        noteCall();
        __libc_free (p);
    }
} // namespace

#define TRIMBEL_EXPORT __attribute__ ((visibility ("default")))

extern "C"
{
    TRIMBEL_EXPORT void* malloc (size_t size)
    {
        noteCall();
        return __libc_malloc (size);
    }

    TRIMBEL_EXPORT void* calloc (size_t count, size_t size)
    {
        noteCall();
        return __libc_calloc (count, size);
    }

    TRIMBEL_EXPORT void* realloc (void* p, size_t size)
    {
        noteCall();
        // One call whether realloc grows, shrinks, moves or frees the block.
        return __libc_realloc (p, size);
    }

    TRIMBEL_EXPORT void free (void* p)
    {
        release (p);
    }

    TRIMBEL_EXPORT void* memalign (size_t alignment, size_t size)
    {
        noteCall();
        return __libc_memalign (alignment, size);
    }

    TRIMBEL_EXPORT void* aligned_alloc (size_t alignment, size_t size)
    {
        noteCall();
        return __libc_memalign (alignment, size);
    }

    TRIMBEL_EXPORT int posix_memalign (void** result, size_t alignment, size_t size)
    {
        // Errors come back as return values, not errno: an alignment that is not a power of two,
        // or one below the pointer size (4 with 8-byte pointers), gets EINVAL before anything is
        // counted or allocated.
        if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        noteCall();
        auto* p = __libc_memalign (alignment, size);
        // On failure *result is left as the caller had it.
        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }
}

TRIMBEL_EXPORT void* operator new (size_t size) { return allocateOrThrow (size); }
TRIMBEL_EXPORT void* operator new[] (size_t size) { return allocateOrThrow (size); }
TRIMBEL_EXPORT void* operator new (size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
TRIMBEL_EXPORT void* operator new[] (size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }

// The nothrow forms count the same way but return null on failure instead of throwing.
TRIMBEL_EXPORT void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    noteCall();
    return __libc_malloc (size == 0 ? 1 : size);
}

TRIMBEL_EXPORT void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    noteCall();
    return __libc_malloc (size == 0 ? 1 : size);
}

TRIMBEL_EXPORT void* operator new (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    noteCall();
    return __libc_memalign (static_cast<size_t> (a), size == 0 ? 1 : size);
}

TRIMBEL_EXPORT void* operator new[] (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    noteCall();
    return __libc_memalign (static_cast<size_t> (a), size == 0 ? 1 : size);
}

// Every delete form funnels into release; the size and alignment are dropped because __libc_free
// frees memalign's blocks as well as malloc's.
TRIMBEL_EXPORT void operator delete (void* p) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete[] (void* p) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete (void* p, size_t) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete[] (void* p, size_t) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete (void* p, std::align_val_t) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete (void* p, size_t, std::align_val_t) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete[] (void* p, size_t, std::align_val_t) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
TRIMBEL_EXPORT void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

// The total is read before the flag is set, so this constructor's own steps add nothing.
HeapCallCounter::HeapCallCounter() noexcept
    : startCount (heapCalls)
{
    counting = true;
}

HeapCallCounter::~HeapCallCounter()
{
    counting = false;
}

long HeapCallCounter::calls() const noexcept
{
    // Only this thread's calls: both the flag and the total are thread_local.
    return heapCalls - startCount;
}

bool HeapCallCounter::isAvailable()
{
    // What the dynamic linker hands a module for these names, as it binds the plug-in's calls.
    using NewFn = void* (*) (size_t);
    // Typed pointers pick the single-argument overloads out of the many declared above; dlsym then
    // shows which definitions the linker binds _Znwm (operator new(size_t)) and _ZdlPv (operator
    // delete(void*)) to, and any earlier definition of these names makes the comparison fail.
    void* (*ourMalloc) (size_t) = &malloc;
    NewFn ourNew = &::operator new;

    return dlsym (RTLD_DEFAULT, "malloc") == reinterpret_cast<void*> (ourMalloc)
           && dlsym (RTLD_DEFAULT, "free") == reinterpret_cast<void*> (&free)
           && dlsym (RTLD_DEFAULT, "_Znwm") == reinterpret_cast<void*> (ourNew)
           && dlsym (RTLD_DEFAULT, "_ZdlPv") == reinterpret_cast<void*> (static_cast<void (*) (void*) noexcept> (&::operator delete));
}

#elif !defined(_WIN32) // Windows: HeapCallCounterWindows.cpp

// Non-glibc or sanitized non-Windows builds: no call is ever counted and isAvailable is false.
HeapCallCounter::HeapCallCounter() noexcept = default;
HeapCallCounter::~HeapCallCounter() = default;
long HeapCallCounter::calls() const noexcept { return 0; }
bool HeapCallCounter::isAvailable() { return false; }

#endif
