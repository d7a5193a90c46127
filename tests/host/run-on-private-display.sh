#!/usr/bin/env bash
# Runs one command on an X display of its own, so that the real input and keyboard focus of its
# tests meet no other test's windows: a private Xvfb, with a window manager when one is named.
#
# Usage: run-on-private-display.sh [--window-manager COMMAND] -- COMMAND [ARGS...]
set -uo pipefail

windowManager=""
if [ "${1:-}" = "--window-manager" ]; then windowManager="$2"; shift 2; fi
[ "${1:-}" = "--" ] && shift

work="$(mktemp -d)"
xvfbPid="" wmPid=""
cleanUp()
{
    [ -n "$wmPid" ] && kill "$wmPid" 2> /dev/null
    [ -n "$xvfbPid" ] && kill "$xvfbPid" 2> /dev/null
    wait 2> /dev/null
    rm -rf "$work"
}
trap cleanUp EXIT

# Xvfb picks a free display number itself and writes it to fd 3. -noreset keeps the atoms that are
# set up below when a client disconnects.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfbPid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "private display: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

if [ -n "$windowManager" ]; then
    $windowManager > "$work/wm.log" 2>&1 &
    wmPid=$!
    # Ready once it announces itself on the root window, as EWMH window managers do.
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
        sleep 0.05
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" \
        || { cat "$work/wm.log" >&2; echo "private display: $windowManager did not start" >&2; exit 1; }
else
    # JUCE aborts on its first window unless the window-manager atoms exist.
    xprop -root -f WM_PROTOCOLS 32a -set WM_PROTOCOLS WM_DELETE_WINDOW
    xprop -root -f WM_STATE 32a -set WM_STATE WM_STATE
fi

"$@"
