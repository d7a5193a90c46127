#!/usr/bin/env bash
# Builds the Windows bundle and the host test for Windows, then runs the host
# test under Wine against the Windows bundle.
#
# Usage: tools/test-windows.sh [host test arguments, e.g. --gtest_filter=...]
# Environment: TRIMBEL_WINE_DISPLAY=xvfb runs Wine on a private Xvfb with a
# Wine virtual desktop (needed once tests open windows); the default is
# headless, with no display at all.
#
# Wine's exit codes are unreliable after a crash, so the run is judged by the
# host test's printed summary line; the script ends with
# "windows: N passed, N failed" and exits non-zero unless all passed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRIMBEL_WINDOWS_BUILD_DIR:-$root/build-win}"
export TRIMBEL_WINDOWS_BUILD_DIR="$build"

"$root/tools/build-windows.sh" trimbel_host_test

hostExe="$build/tests/host/trimbel_host_test_artefacts/Release/trimbel_host_test.exe"
plugin="$build/TRIMBEL_artefacts/Release/VST3/TRIMBEL.vst3/Contents/x86_64-win/TRIMBEL.vst3"
[ -f "$hostExe" ] || hostExe="$(find "$build" -name trimbel_host_test.exe -path '*Release*' | head -n 1)"
[ -f "$hostExe" ] || { echo "test-windows: trimbel_host_test.exe was not built" >&2; exit 1; }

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
else
    "$wineBin" reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f > /dev/null 2>&1 || true
fi

# The preset library must be created by the plug-in itself under the Wine
# user's roaming application-data folder.
rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Zelmor-TRIMBEL

export TRIMBEL_VST3="$(windowsPath "$plugin")"
log="$build/host-test.log"
echo "test-windows: running $(basename "$hostExe") under Wine against $TRIMBEL_VST3"
set +e
timeout "${TRIMBEL_WINE_TIMEOUT:-900}" "$wineBin" "$hostExe" "$@" 2>&1 | tr -d '\r' | tee "$log"
set -e

passed=""
failed=""
summary="$(grep -E '^([A-Za-z]+: )?[0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1 || true)"
if [ -n "$summary" ]; then
    passed="$(echo "$summary" | sed -E 's/^([A-Za-z]+: )?([0-9]+) passed.*/\2/')"
    failed="$(echo "$summary" | sed -E 's/.* ([0-9]+) failed.*/\1/')"
elif grep -qE '^\[==========\] [0-9]+ tests? from .* ran\.' "$log"; then
    # GoogleTest's own closing lines.
    passed="$(grep -E '^\[  PASSED  \] [0-9]+ test' "$log" | tail -n 1 | sed -E 's/^\[  PASSED  \] ([0-9]+).*/\1/')"
    failed="$(grep -E '^\[  FAILED  \] [0-9]+ tests?, listed below' "$log" | tail -n 1 | sed -E 's/^\[  FAILED  \] ([0-9]+).*/\1/')"
    passed="${passed:-0}"
    failed="${failed:-0}"
fi

if [ -z "$passed" ]; then
    echo "test-windows: the host test printed no summary (crashed or timed out); see $log" >&2
    echo "windows: 0 passed, 1 failed"
    exit 1
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
