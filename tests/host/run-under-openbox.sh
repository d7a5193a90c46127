#!/usr/bin/env bash
# Runs one command on an X display of its own with Debian's openbox in its default configuration:
#   run-under-openbox.sh HOME_FOLDER COMMAND [ARGUMENTS...]
# Real X input (XTest) and the keyboard focus belong to a whole display, so a test that types or
# clicks cannot share one with tests that run beside it. HOME_FOLDER is emptied and becomes HOME,
# so neither openbox nor the command finds settings or files of an earlier run. Exits with the
# command's exit code.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 HOME_FOLDER COMMAND [ARGUMENTS...]" >&2; exit 2; }
home="$1"
shift

rm -rf "$home"
mkdir -p "$home"
home="$(cd "$home" && pwd)"

xvfbPid=""
openboxPid=""
stopServers() {
    if [ -n "$openboxPid" ]; then kill "$openboxPid" 2> /dev/null || true; wait "$openboxPid" 2> /dev/null || true; fi
    if [ -n "$xvfbPid" ]; then kill "$xvfbPid" 2> /dev/null || true; wait "$xvfbPid" 2> /dev/null || true; fi
}
trap stopServers EXIT

# Xvfb picks a free display number itself and writes it to fd 3 once it accepts connections.
# -noreset keeps the window manager's atoms when a client leaves.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3> "$home/xvfb.display" 2> "$home/xvfb.log" &
xvfbPid=$!

waitFor() { # seconds description command...
    local seconds="$1" what="$2"
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "run-under-openbox: $what" >&2
            return 1
        fi
        sleep 0.05
    done
}

displayNumberWritten() { grep -q '^[0-9]' "$home/xvfb.display" 2> /dev/null; }
waitFor 30 "Xvfb did not start; see $home/xvfb.log" displayNumberWritten
export DISPLAY=":$(head -n 1 "$home/xvfb.display")"

# Openbox would read a user's rc.xml from the XDG folders; without them it takes /etc/xdg's default.
HOME="$home" env -u XDG_CONFIG_HOME -u XDG_CONFIG_DIRS -u SESSION_MANAGER openbox > "$home/openbox.log" 2>&1 &
openboxPid=$!

# Openbox names its check window on the root once it owns the window-manager selection and
# manages the screen; only then does a new window get a frame and click-to-focus.
windowManagerRunning() {
    kill -0 "$openboxPid" 2> /dev/null || { echo "run-under-openbox: openbox exited; see $home/openbox.log" >&2; exit 1; }
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'
}
waitFor 30 "openbox did not take over the display; see $home/openbox.log" windowManagerRunning

status=0
HOME="$home" "$@" || status=$?
exit "$status"
