/*
 * Counts heap calls on Windows by rewriting import address tables: the program and each loaded
 * module outside the Windows folder get their imports of msvcrt's allocation functions and
 * kernel32's HeapAlloc, HeapReAlloc and HeapFree pointed at wrappers that add to a per-thread
 * count in a TLS slot and forward to the real functions, looked up once by name. Each
 * HeapCallCounter repatches the modules loaded so far, so a plug-in loaded after an earlier
 * counter is covered, then records its start count and turns counting on. isAvailable proves the
 * scheme once by counting a malloc and a free made through the program's own imports.
 */
#include "HeapCallCounter.h"

#if defined(_WIN32)

#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

// On Windows each module reaches the C runtime's heap through its own import address table, so
// the counter rewrites the tables of this program and of every module it has loaded from outside
// the Windows folder (the plug-in among them) to point at counting wrappers.

namespace
{
    // Per-thread state in raw TLS slots: MinGW's thread_local is emulated through malloc, which
    // would recurse into the wrappers.
    const DWORD countingSlot = TlsAlloc();
    // A slot holds one pointer-sized value per thread and reads 0 until set: the flag as 0 or 1,
    // the count as an integer stored in the pointer.
    const DWORD callsSlot = TlsAlloc();

    long threadCalls() noexcept
    {
        return (long) reinterpret_cast<uintptr_t> (TlsGetValue (callsSlot));
    }

    void setCounting (bool shouldCount) noexcept
    {
        TlsSetValue (countingSlot, shouldCount ? reinterpret_cast<LPVOID> (1) : nullptr);
    }

    void noteCall() noexcept
    {
        // The wrappers stand in for calls whose callers may read GetLastError afterwards.
        const auto lastError = GetLastError();

        // Each thread touches only its own slots, so the read, add and write need no lock.
        if (TlsGetValue (countingSlot) != nullptr)
            TlsSetValue (callsSlot, reinterpret_cast<LPVOID> (reinterpret_cast<uintptr_t> (TlsGetValue (callsSlot)) + 1));

        // TlsGetValue itself sets the last error on success, which would hide the error left by
        // the caller's previous call.
        SetLastError (lastError);
    }

    // The real functions the wrappers forward to; lookUpOriginals fills them before any import
    // slot is rewritten.
    struct Originals
    {
        void*(__cdecl* malloc) (size_t) = nullptr;
        void*(__cdecl* calloc) (size_t, size_t) = nullptr;
        void*(__cdecl* realloc) (void*, size_t) = nullptr;
        void (__cdecl* free) (void*) = nullptr;
        void*(__cdecl* alignedMalloc) (size_t, size_t) = nullptr;
        void*(__cdecl* alignedRealloc) (void*, size_t, size_t) = nullptr;
        void (__cdecl* alignedFree) (void*) = nullptr;
        LPVOID (WINAPI* heapAlloc)
        (HANDLE, DWORD, SIZE_T) = nullptr;
        LPVOID (WINAPI* heapReAlloc)
        (HANDLE, DWORD, LPVOID, SIZE_T) = nullptr;
        BOOL (WINAPI* heapFree)
        (HANDLE, DWORD, LPVOID) = nullptr;
    };

    Originals originals;

    void* __cdecl countingMalloc (size_t size)
    {
        noteCall();
        return originals.malloc (size);
    }

    void* __cdecl countingCalloc (size_t count, size_t size)
    {
        noteCall();
        return originals.calloc (count, size);
    }

    void* __cdecl countingRealloc (void* p, size_t size)
    {
        noteCall();
        return originals.realloc (p, size);
    }

    void __cdecl countingFree (void* p)
    {
        // Freeing null is forwarded but not counted, as on glibc.
        if (p != nullptr)
            noteCall();
        originals.free (p);
    }

    void* __cdecl countingAlignedMalloc (size_t size, size_t alignment)
    {
        noteCall();
        return originals.alignedMalloc (size, alignment);
    }

    void* __cdecl countingAlignedRealloc (void* p, size_t size, size_t alignment)
    {
        noteCall();
        return originals.alignedRealloc (p, size, alignment);
    }

    void __cdecl countingAlignedFree (void* p)
    {
        if (p != nullptr)
            noteCall();
        originals.alignedFree (p);
    }

    // Counts allocations from any heap handle, not only the C runtime's.
    LPVOID WINAPI countingHeapAlloc (HANDLE heap, DWORD flags, SIZE_T size)
    {
        noteCall();
        return originals.heapAlloc (heap, flags, size);
    }

    LPVOID WINAPI countingHeapReAlloc (HANDLE heap, DWORD flags, LPVOID p, SIZE_T size)
    {
        noteCall();
        return originals.heapReAlloc (heap, flags, p, size);
    }

    BOOL WINAPI countingHeapFree (HANDLE heap, DWORD flags, LPVOID p)
    {
        if (p != nullptr)
            noteCall();
        return originals.heapFree (heap, flags, p);
    }

    struct Hook
    {
        const char* dll;
        const char* name;
        void* replacement;
    };

    // Imports are matched by exact function name and by these DLL names; the same functions
    // imported from a DLL of any other name keep their original targets.
    const Hook hooks[] {
        { "msvcrt.dll", "malloc", reinterpret_cast<void*> (&countingMalloc) },
        { "msvcrt.dll", "calloc", reinterpret_cast<void*> (&countingCalloc) },
        { "msvcrt.dll", "realloc", reinterpret_cast<void*> (&countingRealloc) },
        { "msvcrt.dll", "free", reinterpret_cast<void*> (&countingFree) },
        { "msvcrt.dll", "_aligned_malloc", reinterpret_cast<void*> (&countingAlignedMalloc) },
        { "msvcrt.dll", "_aligned_realloc", reinterpret_cast<void*> (&countingAlignedRealloc) },
        { "msvcrt.dll", "_aligned_free", reinterpret_cast<void*> (&countingAlignedFree) },
        { "kernel32.dll", "HeapAlloc", reinterpret_cast<void*> (&countingHeapAlloc) },
        { "kernel32.dll", "HeapReAlloc", reinterpret_cast<void*> (&countingHeapReAlloc) },
        { "kernel32.dll", "HeapFree", reinterpret_cast<void*> (&countingHeapFree) },
    };

    template <typename Fn>
    bool lookUp (Fn& target, const wchar_t* dll, const char* name)
    {
        // GetModuleHandleW finds only an already loaded DLL; if it is missing, target stays null
        // and the lookup reports failure.
        if (auto module = GetModuleHandleW (dll))
            target = reinterpret_cast<Fn> (reinterpret_cast<void*> (GetProcAddress (module, name)));

        return target != nullptr;
    }

    bool lookUpOriginals()
    {
        // Evaluated once: the && chain stops at the first missing function, and a failure stays
        // cached, so nothing is ever patched afterwards.
        static const bool found = lookUp (originals.malloc, L"msvcrt.dll", "malloc")
                                  && lookUp (originals.calloc, L"msvcrt.dll", "calloc")
                                  && lookUp (originals.realloc, L"msvcrt.dll", "realloc")
                                  && lookUp (originals.free, L"msvcrt.dll", "free")
                                  && lookUp (originals.alignedMalloc, L"msvcrt.dll", "_aligned_malloc")
                                  && lookUp (originals.alignedRealloc, L"msvcrt.dll", "_aligned_realloc")
                                  && lookUp (originals.alignedFree, L"msvcrt.dll", "_aligned_free")
                                  && lookUp (originals.heapAlloc, L"kernel32.dll", "HeapAlloc")
                                  && lookUp (originals.heapReAlloc, L"kernel32.dll", "HeapReAlloc")
                                  && lookUp (originals.heapFree, L"kernel32.dll", "HeapFree");
        return found;
    }

    /** Points the module's imports of the hooked functions at the wrappers; idempotent. */
    void patchModule (HMODULE module)
    {
        auto* base = reinterpret_cast<BYTE*> (module);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
        // The DOS header's e_lfanew gives the offset of the NT headers, whose data directory
        // locates the import table as an offset from the module's base.
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dos->e_lfanew);
        const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

        if (directory.VirtualAddress == 0)
            return;

        // The descriptor array ends with an all-zero entry, detected by its Name.
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*> (base + directory.VirtualAddress); entry->Name != 0; ++entry)
        {
            // Without the name table the bound slots cannot be matched to function names, so that
            // DLL's imports are left alone.
            if (entry->OriginalFirstThunk == 0)
                continue;

            const auto* dllName = reinterpret_cast<const char*> (base + entry->Name);
            const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*> (base + entry->OriginalFirstThunk);
            // Two parallel arrays: names[i] says which function slots[i] holds the address of.
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*> (base + entry->FirstThunk);

            for (; names->u1.AddressOfData != 0; ++names, ++slots)
            {
                // An import by ordinal has no name to compare, so it is never hooked.
                if (IMAGE_SNAP_BY_ORDINAL (names->u1.Ordinal))
                    continue;

                const auto* import = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*> (base + names->u1.AddressOfData);

                for (const auto& hook : hooks)
                {
                    if (_stricmp (dllName, hook.dll) != 0 || std::strcmp (reinterpret_cast<const char*> (import->Name), hook.name) != 0)
                        continue;

                    const auto replacement = reinterpret_cast<ULONG_PTR> (hook.replacement);
                    // Already pointing at the wrapper: rewriting it again would change nothing,
                    // which is what keeps repeated patching harmless.
                    if (slots->u1.Function == replacement)
                        continue;

                    DWORD oldProtection = 0;
                    // The table may lie in read-only pages, so the slot is made writable just for
                    // the write and its old protection restored; if VirtualProtect fails, the slot
                    // keeps its target.
                    if (VirtualProtect (&slots->u1.Function, sizeof (slots->u1.Function), PAGE_READWRITE, &oldProtection))
                    {
                        slots->u1.Function = replacement;
                        VirtualProtect (&slots->u1.Function, sizeof (slots->u1.Function), oldProtection, &oldProtection);
                    }
                }
            }
        }
    }

    /** Patches this program and every module loaded from outside the Windows folder. */
    void patchLoadedModules()
    {
        if (!lookUpOriginals())
            return;

        wchar_t windowsFolder[MAX_PATH] = {};
        // A return of 0 means the folder is unknown, and then every module is patched.
        const auto windowsFolderLength = GetWindowsDirectoryW (windowsFolder, MAX_PATH);

        const auto snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPMODULE, 0);
        if (snapshot == INVALID_HANDLE_VALUE)
            return;

        MODULEENTRY32W entry {};
        entry.dwSize = sizeof (entry);

        // A case-insensitive prefix match, so a module under the Windows folder (such as its
        // system DLLs) is skipped and only the program and modules from elsewhere are patched.
        for (auto more = Module32FirstW (snapshot, &entry); more; more = Module32NextW (snapshot, &entry))
            if (windowsFolderLength == 0 || _wcsnicmp (entry.szExePath, windowsFolder, windowsFolderLength) != 0)
                patchModule (entry.hModule);

        CloseHandle (snapshot);
    }

    /** Counts a heap call made through this program's own imports, as a loaded module's would be. */
    bool countsACall()
    {
        // Patched first so this program's own std::malloc and std::free imports go through the
        // wrappers.
        patchLoadedModules();

        if (countingSlot == TLS_OUT_OF_INDEXES || callsSlot == TLS_OUT_OF_INDEXES)
            return false;

        const auto before = threadCalls();
        setCounting (true);
        // volatile keeps the compiler from dropping the allocation and free as unused.
        auto* volatile p = std::malloc (16);
        std::free (p);
        setCounting (false);
        // Exactly 2, the malloc and the free; any other count means the wrappers were not reached
        // as expected.
        return threadCalls() - before == 2;
    }
} // namespace

HeapCallCounter::HeapCallCounter() noexcept
{
    // Modules loaded since the last counter (the plug-in) get their imports rewritten first.
    patchLoadedModules();
    // Patching runs before counting starts, so its own allocations stay out of the count.
    startCount = threadCalls();
    setCounting (true);
}

HeapCallCounter::~HeapCallCounter()
{
    setCounting (false);
}

long HeapCallCounter::calls() const noexcept
{
    return threadCalls() - startCount;
}

bool HeapCallCounter::isAvailable()
{
    // Tested once per process; later calls return the cached answer.
    static const bool available = countsACall();
    return available;
}

#endif
