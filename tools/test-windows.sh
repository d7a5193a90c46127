#!/usr/bin/env bash
# Builds the Windows bundle and the host test for Windows, then runs the host
# test under Wine against the Windows bundle (and, on request, the unit tests).
# The render test draws the editor, its dialogs and the preset popup under Wine
# and compares the text in them with the Linux build's renders of the same
# screens (from build-tests/, or TRIMBEL_LINUX_BUILD_DIR).
#
# Usage: tools/test-windows.sh [GoogleTest arguments, e.g. --gtest_filter=...]
# Environment:
#   TRIMBEL_WINE_DISPLAY=xvfb  run Wine on a private Xvfb with a Wine virtual
#                              desktop (for tests that open windows); the
#                              default is headless, with no display at all.
#   TRIMBEL_WINDOWS_UNIT_TESTS=1  also build and run the unit tests under Wine
#                              (several are written for Linux file systems,
#                              HOME and font naming, so this is not the default).
#
# Wine's exit codes are unreliable after a crash, so each program is judged by
# its printed summary. The script ends with the line
# "windows: N passed, N failed, N skipped" and exits non-zero unless every test
# passed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRIMBEL_WINDOWS_BUILD_DIR:-$root/build-win}"
export TRIMBEL_WINDOWS_BUILD_DIR="$build"

targets=(trimbel_host_test trimbel_render_test)
if [ "${TRIMBEL_WINDOWS_UNIT_TESTS:-0}" != 0 ]; then targets+=(trimbel_tests); fi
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
cleanup()
{
    # Only our own prefix's wineserver and our own Xvfb are stopped.
    wineserver -k 2> /dev/null || true
    if [ -n "$xvfbPid" ]; then kill "$xvfbPid" 2> /dev/null || true; fi
}
trap cleanup EXIT

if [ "${TRIMBEL_WINE_DISPLAY:-none}" = xvfb ]; then
    display=""
    for n in $(seq 91 120); do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
    done
    [ -n "$display" ] || { echo "test-windows: no free X display" >&2; exit 1; }
    Xvfb "$display" -noreset -screen 0 1280x1024x24 -nolisten tcp > "$build/xvfb.log" 2>&1 &
    xvfbPid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
    export DISPLAY="$display"
else
    unset DISPLAY WAYLAND_DISPLAY
fi

# A private prefix in the build folder; a change of display mode needs a fresh
# wineserver, so none is left running from an earlier run.
wineserver -k 2> /dev/null || true
wineserver -w 2> /dev/null || true
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "test-windows: creating the Wine prefix $WINEPREFIX"
    "$wineBin" wineboot -i > "$build/wineboot.log" 2>&1 || true
    wineserver -w
fi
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
# The graphics driver is chosen when the prefix's processes start.
wineserver -k 2> /dev/null || true
wineserver -w 2> /dev/null || true

# The preset library must be created by the plug-in itself under the Wine
# user's roaming application-data folder.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Zelmor-TRIMBEL

export TRIMBEL_VST3="$(windowsPath "$bundle")"

totalPassed=0
totalFailed=0
totalSkipped=0

# Runs one GoogleTest program under Wine and adds its counts to the totals.
runUnderWine()
{
    local exe="$1" log="$2"
    shift 2
    echo "test-windows: running $(basename "$exe") under Wine"
    set +e
    timeout "${TRIMBEL_WINE_TIMEOUT:-900}" "$wineBin" "$exe" "$@" 2>&1 | tr -d '\r' | tee "$log"
    set -e

    local passed="" failed="" skipped=0
    local summary
    summary="$( (grep -E '^([A-Za-z]+: )?[0-9]+ passed, [0-9]+ failed' "$log" || true) | tail -n 1)"
    if [ -n "$summary" ]; then
        passed="$(echo "$summary" | sed -E 's/^([A-Za-z]+: )?([0-9]+) passed.*/\2/')"
        failed="$(echo "$summary" | sed -E 's/.* ([0-9]+) failed.*/\1/')"
    elif grep -qE '^\[==========\] [0-9]+ tests? from .* ran\.' "$log"; then
        # GoogleTest's own closing lines.
        passed="$( (grep -E '^\[  PASSED  \] [0-9]+ test' "$log" || true) | tail -n 1 | sed -E 's/^\[  PASSED  \] ([0-9]+).*/\1/')"
        failed="$( (grep -E '^\[  FAILED  \] [0-9]+ tests?, listed below' "$log" || true) | tail -n 1 | sed -E 's/^\[  FAILED  \] ([0-9]+).*/\1/')"
        skipped="$( (grep -E '^\[  SKIPPED \] [0-9]+ tests?, listed below' "$log" || true) | tail -n 1 | sed -E 's/^\[  SKIPPED \] ([0-9]+).*/\1/')"
        passed="${passed:-0}"
        failed="${failed:-0}"
        skipped="${skipped:-0}"
    fi

    if [ -z "$passed" ]; then
        echo "test-windows: $(basename "$exe") printed no summary (crashed or timed out); see $log" >&2
        passed=0
        failed=1
    elif [ "$passed" -eq 0 ] && [ "$failed" -eq 0 ]; then
        echo "test-windows: $(basename "$exe") ran no test" >&2
        failed=1
    fi
    echo "test-windows: $(basename "$exe"): $passed passed, $failed failed, $skipped skipped"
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

if [ "${TRIMBEL_WINDOWS_UNIT_TESTS:-0}" != 0 ]; then
    runUnderWine "$unitExe" "$build/unit-tests.log" "$@"
fi

# Text must come out in the same faces and weights as on Linux.
linuxRenderExe="$linuxBuild/tests/render/trimbel_render_test"
if [ -x "$linuxRenderExe" ]; then
    HOME="$linuxBuild/render-test-home" "$linuxRenderExe" > "$build/render-linux.log" 2>&1 \
        || { echo "test-windows: the Linux render test failed; see $build/render-linux.log" >&2; totalFailed=$((totalFailed + 1)); }
fi
if [ -n "$(ls "$linuxRenders"/*.png 2> /dev/null)" ]; then
    rm -rf "$build/render-parity"
    TRIMBEL_RENDER_REFERENCE="$(windowsPath "$linuxRenders")" TRIMBEL_RENDER_OUTPUT="$(windowsPath "$build/render-parity")" \
        runUnderWine "$renderExe" "$build/render-test.log"
else
    echo "test-windows: FAIL no Linux renders in $linuxRenders to compare with (build the Linux tests first)" >&2
    totalFailed=$((totalFailed + 1))
fi
runUnderWine "$hostExe" "$build/host-test.log" "$@"

echo "windows: $totalPassed passed, $totalFailed failed, $totalSkipped skipped"
[ "$totalFailed" -eq 0 ]
