#!/usr/bin/env bash
# Builds the unit tests twice more, with AddressSanitizer + UndefinedBehaviorSanitizer and with
# ThreadSanitizer, each in its own folder, and runs them. Any sanitizer report fails the run.
#   tools/test-sanitizers.sh [asan|tsan]...   (both when none is named)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

export CCACHE_SLOPPINESS=time_macros
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
jobs="${TRIMBEL_SANITIZER_JOBS:-$(nproc)}"

# ASan aborts on its first report by itself; UBSan and LeakSanitizer are made to fail the process.
export ASAN_OPTIONS="detect_stack_use_after_return=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# TSan lets the test run to its end and then exits with 66 when it reported anything. No
# suppression is needed for either.
export TSAN_OPTIONS="second_deadlock_stack=1"

runVariant() {
    local name="$1" flags="$2" linkFlags="${3:-}"
    local build="$root/build-$name"

    # -O1 keeps the instrumented build and the run fast; the heap-call counter replaces the
    # allocation functions that the sanitizers need for themselves, so it is left out.
    mkdir -p "$build"
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
          -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
          -DCMAKE_EXE_LINKER_FLAGS="$flags $linkFlags" -DCMAKE_SHARED_LINKER_FLAGS="$flags" \
          -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
          -DTRIMBEL_BUILD_TESTS=ON -DTRIMBEL_COUNT_HEAP_CALLS=OFF > "$build/configure.log"
    cmake --build "$build" --target trimbel_tests -j "$jobs"

    # The unit tests only: the host test and its bundle are not built here, so neither the host
    # tests nor the real-input ones under openbox run.
    echo "test: unit tests under $name"
    (cd "$build" && ctest --output-on-failure -j "$jobs" -LE 'host|openbox' -E '_NOT_BUILT$')
}

variants=("$@")
[ ${#variants[@]} -gt 0 ] || variants=(asan tsan)

for variant in "${variants[@]}"; do
    case "$variant" in
        # JUCE opens the X libraries with dlopen and closes them at shutdown, after which the
        # memory they still held looks leaked and cannot even be named; linked in, they stay.
        asan) runVariant asan "-fsanitize=address,undefined -fno-omit-frame-pointer" \
                  "-Wl,--no-as-needed -lX11 -lXext -lXrandr -lXinerama -lXcursor -lXrender -Wl,--as-needed" ;;
        tsan) runVariant tsan "-fsanitize=thread" ;;
        *) echo "test-sanitizers: unknown variant $variant" >&2; exit 2 ;;
    esac
done
