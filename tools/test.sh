#!/usr/bin/env bash
# Builds the plug-in, the tests and the benchmarks, then runs every test; runs the host test once
# more on a private Xvfb, where the plug-in's editor opens in a real window; runs the bundle in
# Ardour, headless; runs the unit tests under ASan+UBSan and under TSan; then cross-builds the
# Windows x64 bundle, the unit tests and the host test in build-win/ and runs them under Wine.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/tools/install-deps.sh"
"$root/tools/check-format.sh"

export CCACHE_SLOPPINESS=time_macros
# Paths relative to the checkout, so every clone and worktree shares one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
build="$root/build-tests"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
      -DTRIMBEL_BUILD_TESTS=ON
cmake --build "$build"

cd "$build"
ctest --output-on-failure -j "$(nproc)"

# The chain's cost and its ratio to x42 darc + dpl, for the record only: no figure here passes or
# fails the run. Interleaved repetitions keep the ratios fair on a busy machine.
"$build/tests/bench/trimbel_bench" --benchmark_min_time=0.05 --benchmark_repetitions=5 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

# Host blocks longer than prepared, the component handler's teardown races and the checks of
# values held back on the controller, once more with the plug-in and the host built with
# AddressSanitizer, so a write outside a buffer or into a released handler or controller fails
# the run instead of passing by luck. (This host has no heap-call counter: it cannot
# run beside a sanitizer.)
asanBuild="$root/build-asan-host"
asanFlags="-fsanitize=address -fno-omit-frame-pointer"
cmake -S "$root" -B "$asanBuild" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache \
      -DTRIMBEL_BUILD_TESTS=ON -DCMAKE_C_FLAGS="$asanFlags" -DCMAKE_CXX_FLAGS="$asanFlags" \
      -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=address \
      -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address
cmake --build "$asanBuild" --target trimbel_host_test
(cd "$asanBuild" && ctest --output-on-failure --no-tests=error -j "$(nproc)" -R 'LongerBlocks|ComponentHandler|ControllerValue')

# The host test again, and the keyboard-focus tests, with a display. JUCE 7 aborts with BadAtom on
# its first window unless the window-manager atoms exist, so the server keeps them (-noreset) and
# they are created up front.
xvfbPid=""
stopXvfb() { if [ -n "$xvfbPid" ]; then kill "$xvfbPid" 2> /dev/null || true; fi; }
trap stopXvfb EXIT
# Xvfb picks a free display number itself and writes it to fd 3: no race with other servers.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3> "$build/xvfb.display" 2> "$build/xvfb.log" &
xvfbPid=$!
for _ in $(seq 100); do [ -s "$build/xvfb.display" ] && break; sleep 0.1; done
display=":$(head -n 1 "$build/xvfb.display" 2> /dev/null)"
[ "$display" != ":" ] || { echo "test: Xvfb did not start; see $build/xvfb.log" >&2; exit 1; }
DISPLAY="$display" xprop -root -f WM_PROTOCOLS 32a -set WM_PROTOCOLS WM_DELETE_WINDOW
DISPLAY="$display" xprop -root -f WM_STATE 32a -set WM_STATE WM_STATE
echo "test: host test and keyboard-focus tests on Xvfb $display"
DISPLAY="$display" ctest --output-on-failure -j "$(nproc)" -L "host|display"
stopXvfb
xvfbPid=""

# The built bundle in a real DAW: Ardour 7, headless (tests/daw/ardour-test.sh).
"$root/tests/daw/ardour-test.sh" "$build/TRIMBEL_artefacts/Release/VST3/TRIMBEL.vst3" "$build/ardour"

# ---- Sanitizer runs: the unit tests under ASan+UBSan and under TSan, in build-asan/ and build-tsan/;
# any report fails the run.
"$root/tools/test-sanitizers.sh"
# ---- end of sanitizer runs

"$root/tools/test-windows.sh"
