#!/usr/bin/env bash
# Builds the Windows bundle, the host test and the unit tests for Windows, then
# runs both test programs under Wine (the host test against the Windows bundle).
# The render test draws the editor, its dialogs and the preset popup under Wine
# and compares the text in them with the Linux build's renders of the same
# screens (from build-tests/, or TRIMBEL_LINUX_BUILD_DIR).
#
# Usage: tools/test-windows.sh [GoogleTest arguments, e.g. --gtest_filter=...]
# Environment:
#   TRIMBEL_WINE_DISPLAY   where Wine draws its windows:
#       (unset)  headless, with no display at all; the tests that skipped there
#                for want of a window then run again on a private Xvfb;
#       none     headless only;
#       xvfb     everything on a private Xvfb with a Wine virtual desktop.
#   TRIMBEL_WINDOWS_UNIT_TESTS=0  leave the unit tests out.
#
# Wine's exit codes are unreliable after a crash, so each program is judged by
# its printed summary. The script ends with the line
# "windows: N passed, N failed, N skipped" and exits non-zero unless every test
# passed. Each skipped test is listed with its reason.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRIMBEL_WINDOWS_BUILD_DIR:-$root/build-win}"
export TRIMBEL_WINDOWS_BUILD_DIR="$build"

unitTests="${TRIMBEL_WINDOWS_UNIT_TESTS:-1}"
displayMode="${TRIMBEL_WINE_DISPLAY:-}"
case "$displayMode" in
    "" | none | xvfb) ;;
    *) echo "test-windows: TRIMBEL_WINE_DISPLAY must be none or xvfb, not $displayMode" >&2; exit 1 ;;
esac

targets=(trimbel_host_test trimbel_render_test)
if [ "$unitTests" != 0 ]; then targets+=(trimbel_tests); fi
"$root/tools/build-windows.sh" "${targets[@]}"

hostExe="$build/tests/host/trimbel_host_test_artefacts/Release/trimbel_host_test.exe"
bundle="$build/TRIMBEL_artefacts/Release/VST3/TRIMBEL.vst3"
[ -f "$hostExe" ] || hostExe="$(find "$build" -name trimbel_host_test.exe -path '*Release*' | head -n 1)"
[ -f "$hostExe" ] || { echo "test-windows: trimbel_host_test.exe was not built" >&2; exit 1; }
unitExe="$build/tests/trimbel_tests.exe"
renderExe="$build/tests/render/trimbel_render_test.exe"
# The Linux renders the Windows ones are compared with: written by the Linux build's render test
# (tools/test.sh runs it before this script).
linuxBuild="${TRIMBEL_LINUX_BUILD_DIR:-$root/build-tests}"
linuxRenders="$linuxBuild/render-parity/linux"

# Wine sees the Unix file system as drive Z:.
windowsPath() { local p="$1"; echo "Z:${p//\//\\}"; }

export WINEPREFIX="$build/wine"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers: nothing here needs .NET or an HTML engine.
export WINEDLLOVERRIDES="mscoree,mshtml="
wineBin="$(command -v wine64 || command -v wine)"

xvfbPid=""
stopXvfb()
{
    if [ -n "$xvfbPid" ]; then kill "$xvfbPid" 2> /dev/null || true; fi
    xvfbPid=""
}
cleanup()
{
    # Only our own prefix's wineserver and our own Xvfb are stopped.
    wineserver -k 2> /dev/null || true
    stopXvfb
}
trap cleanup EXIT

# Prepares the private prefix in the build folder for one display mode (none or
# xvfb). The graphics driver is chosen when the prefix's processes start, so no
# wineserver is left running from an earlier run or mode.
useDisplay()
{
    wineserver -k 2> /dev/null || true
    wineserver -w 2> /dev/null || true
    stopXvfb

    if [ "$1" = xvfb ]; then
        # Xvfb picks a free display number itself and writes it to fd 3.
        Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3> "$build/xvfb.display" 2> "$build/xvfb.log" &
        xvfbPid=$!
        for _ in $(seq 100); do [ -s "$build/xvfb.display" ] && break; sleep 0.1; done
        local number
        number="$(head -n 1 "$build/xvfb.display" 2> /dev/null)"
        [ -n "$number" ] || { echo "test-windows: Xvfb did not start; see $build/xvfb.log" >&2; exit 1; }
        export DISPLAY=":$number"
    else
        unset DISPLAY WAYLAND_DISPLAY
    fi

    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "test-windows: creating the Wine prefix $WINEPREFIX"
        "$wineBin" wineboot -i > "$build/wineboot.log" 2>&1 || true
        wineserver -w
    fi
    # A crashing program prints its backtrace and ends, instead of waiting on
    # the debugger's dialog until the timeout.
    "$wineBin" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f > /dev/null 2>&1
    if [ -n "${DISPLAY:-}" ]; then
        # Windows inside one virtual desktop window: without a window manager each
        # closing top-level window would otherwise stall for seconds.
        "$wineBin" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f > /dev/null 2>&1
        "$wineBin" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x800 /f > /dev/null 2>&1
        "$wineBin" reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f > /dev/null 2>&1 || true
    else
        "$wineBin" reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f > /dev/null 2>&1 || true
        # Without a display Wine cannot create top-level windows unless it uses its
        # null graphics driver. JUCE's hidden message window is one: without it,
        # messages posted from other threads (timers, AsyncUpdater, callAsync) are
        # lost and the message queue stalls for good.
        "$wineBin" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f > /dev/null 2>&1
    fi
    wineserver -k 2> /dev/null || true
    wineserver -w 2> /dev/null || true
}

export TRIMBEL_VST3="$(windowsPath "$bundle")"

totalPassed=0
totalFailed=0
totalSkipped=0
skippedTests=()

# Runs one GoogleTest program under Wine. Sets passed, failed, skipped and
# skippedTests (the names of the skipped tests, as a GoogleTest filter).
runUnderWine()
{
    local exe="$1" log="$2"
    shift 2
    echo "test-windows: running $(basename "$exe") under Wine${DISPLAY:+ on Xvfb $DISPLAY}"

    # Every program must find the preset library as the plug-in creates it: in
    # the Wine user's roaming application-data folder, and not there before.
    rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Zelmor-TRIMBEL

    set +e
    timeout "${TRIMBEL_WINE_TIMEOUT:-900}" "$wineBin" "$exe" "$@" 2>&1 | tr -d '\r' > "$log"
    set -e
    # The tests' own lines only: the passing ones are many and say nothing.
    grep -vE '^(\[ +(RUN|OK) +\]|\[-+\]|$)' "$log" || true

    passed=""
    failed=""
    skipped=0
    skippedTests=()
    if grep -qE '^\[==========\] [0-9]+ tests? from .* ran\.' "$log"; then
        passed="$( (grep -E '^\[  PASSED  \] [0-9]+ test' "$log" || true) | tail -n 1 | sed -E 's/^\[  PASSED  \] ([0-9]+).*/\1/')"
        failed="$( (grep -E '^\[  FAILED  \] [0-9]+ tests?, listed below' "$log" || true) | tail -n 1 | sed -E 's/^\[  FAILED  \] ([0-9]+).*/\1/')"
        passed="${passed:-0}"
        failed="${failed:-0}"
        # One line per skipped test while it runs: "[  SKIPPED ] Suite.Name (0 ms)".
        mapfile -t skippedTests < <(sed -nE 's/^\[  SKIPPED \] ([^ ]+) \([0-9]+ ms\)$/\1/p' "$log")
        skipped=${#skippedTests[@]}
    fi

    if [ -z "$passed" ]; then
        echo "test-windows: $(basename "$exe") printed no summary (crashed or timed out); see $log" >&2
        passed=0
        failed=1
    elif [ "$passed" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$skipped" -eq 0 ]; then
        echo "test-windows: $(basename "$exe") ran no test" >&2
        failed=1
    fi
    echo "test-windows: $(basename "$exe"): $passed passed, $failed failed, $skipped skipped"
}

# Prints each skipped test of a log with the reason it gave.
listSkipped()
{
    awk '
        /: Skipped$/ { reason = ""; collecting = 1; next }
        /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ { print "test-windows: skipped " $4 ": " reason; collecting = 0; reason = ""; next }
        /^\[/ { collecting = 0; next }
        collecting && NF { reason = reason (reason == "" ? "" : " ") $0 }
    ' "$1"
}

# Runs a program in the chosen display mode; by default headless first, then the
# tests that skipped there once more on Xvfb (they skip headless for want of a
# window, or again for their own reason).
runProgram()
{
    local exe="$1" name="$2"
    shift 2
    local log="$build/$name.log"
    runUnderWine "$exe" "$log" "$@"
    if [ -z "$displayMode" ] && [ "$skipped" -gt 0 ]; then
        local headlessPassed="$passed" headlessFailed="$failed" filter
        filter="$(IFS=:; echo "${skippedTests[*]}")"
        log="$build/$name-xvfb.log"
        useDisplay xvfb
        runUnderWine "$exe" "$log" "$@" "--gtest_filter=$filter"
        passed=$((passed + headlessPassed))
        failed=$((failed + headlessFailed))
        useDisplay none
    fi
    listSkipped "$log"
    totalPassed=$((totalPassed + passed))
    totalFailed=$((totalFailed + failed))
    totalSkipped=$((totalSkipped + skipped))
}

# Hosts load the module on machines without MinGW: it may import Windows' own
# DLLs only, never the MinGW C++ runtime, winpthread or zlib.
module="$bundle/Contents/x86_64-win/TRIMBEL.vst3"
imports="$(x86_64-w64-mingw32-objdump -p "$module" | sed -n 's/^[[:space:]]*DLL Name: //p')"
foreign="$(echo "$imports" | grep -iE '^(lib.*|zlib.*|.*pthread.*|.*gcc.*|.*stdc\+\+.*)\.dll$' || true)"
if [ -z "$imports" ] || [ -n "$foreign" ]; then
    echo "test-windows: FAIL the module imports non-system DLLs: ${foreign:-(none listed)}" >&2
    totalFailed=$((totalFailed + 1))
else
    echo "test-windows: the module imports system DLLs only: $(echo $imports)"
    totalPassed=$((totalPassed + 1))
fi

useDisplay "${displayMode:-none}"
if [ "$unitTests" != 0 ]; then
    runProgram "$unitExe" unit-tests "$@"
fi

# Text must come out in the same faces and weights as on Linux.
linuxRenderExe="$linuxBuild/tests/render/trimbel_render_test"
if [ -x "$linuxRenderExe" ]; then
    mkdir -p "$linuxBuild/render-test-home"
    HOME="$linuxBuild/render-test-home" "$linuxRenderExe" > "$build/render-linux.log" 2>&1 \
        || { echo "test-windows: the Linux render test failed; see $build/render-linux.log" >&2; totalFailed=$((totalFailed + 1)); }
fi
if [ -n "$(ls "$linuxRenders"/*.png 2> /dev/null)" ]; then
    rm -rf "$build/render-parity"
    export TRIMBEL_RENDER_REFERENCE="$(windowsPath "$linuxRenders")"
    export TRIMBEL_RENDER_OUTPUT="$(windowsPath "$build/render-parity")"
    runProgram "$renderExe" render-test
    unset TRIMBEL_RENDER_REFERENCE TRIMBEL_RENDER_OUTPUT
else
    echo "test-windows: FAIL no Linux renders in $linuxRenders to compare with (build the Linux tests first)" >&2
    totalFailed=$((totalFailed + 1))
fi
runProgram "$hostExe" host-test "$@"

echo "windows: $totalPassed passed, $totalFailed failed, $totalSkipped skipped"
[ "$totalFailed" -eq 0 ]
