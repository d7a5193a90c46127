#pragma once

/** Counts the heap calls (allocations, reallocations and frees) that the current thread makes
    while an instance lives.

    The host test executable replaces malloc and its relatives and every global operator new and
    delete, and exports them, so a loaded plug-in's own calls bind to them and are counted too.
    On Windows it rewrites the import tables of itself and of the modules it loaded instead
    (C runtime and Win32 heap functions). Available on glibc without a sanitizer and on Windows;
    elsewhere isAvailable() is false and nothing is counted.
*/
class HeapCallCounter
{
public:
    HeapCallCounter() noexcept;
    ~HeapCallCounter();

    HeapCallCounter (const HeapCallCounter&) = delete;
    HeapCallCounter& operator= (const HeapCallCounter&) = delete;

    /** The heap calls made by this thread since construction. */
    long calls() const noexcept;

    /** True when the replaced functions are the ones that code in loaded modules binds to. */
    static bool isAvailable();

private:
    long startCount = 0;
};
