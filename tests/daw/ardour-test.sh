#!/usr/bin/env bash
# The built plug-in in a real DAW: Ardour 7, headless, on its "None (Dummy)" audio backend.
# Scans and inserts the bundle on a stereo and a mono track, renders snapshots with
# ardour7-export and checks the renders, saves/closes/reopens the session, and loads an Ardour
# preset of the plug-in back. Everything runs under a private HOME in the work folder.
#
# Usage: tests/daw/ardour-test.sh BUNDLE WORK_DIR
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
bundle="$(cd "$1" && pwd)"
work="$2"

if ! command -v ardour7-lua > /dev/null || ! command -v ardour7-export > /dev/null; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
        --no-install-recommends ardour
fi

rm -rf "$work"
mkdir -p "$work/home/.vst3" "$work/home/.config/ardour7/scripts" "$work/renders"
work="$(cd "$work" && pwd)"
export HOME="$work/home"
export TRIMBEL_ARDOUR_WORK="$work" TRIMBEL_ARDOUR_SCRIPTS="$here"
: > "$work/counts"

# Ardour lists only bundles its scanner has seen. The scan cache compares modification times, and
# a bundle built seconds before was once listed but not loaded; an older time avoids that.
cp -r "$bundle" "$HOME/.vst3/"
find "$HOME/.vst3" -exec touch -d '-10 min' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f "$HOME/.vst3/$(basename "$bundle")" \
    > "$work/scan.log" 2>&1 || { cat "$work/scan.log"; echo "ardour-test: the VST3 scan failed" >&2; exit 1; }
cp "$here/test-signal.lua" "$HOME/.config/ardour7/scripts/"

runLua()  # TIMEOUT SCRIPT: a run that times out (a frozen host) counts as one failed check
{
    local status=0
    timeout --kill-after=5 "$1" ardour7-lua "$here/$2" > "$work/${2%.lua}.log" 2>&1 || status=$?
    grep '^ardour-test:' "$work/${2%.lua}.log" || true
    if [ "$status" -ne 0 ]; then
        tail -n 20 "$work/${2%.lua}.log"
        if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
            echo "ardour-test: FAIL: $2 did not finish within $1 s (Ardour froze)"
        else
            echo "ardour-test: FAIL: $2 stopped with status $status"
        fi
        echo "0 1" >> "$work/counts"
    fi
}

# The preset check needs nothing but the scan, so it runs first.
runLua 60 preset.lua
runLua 180 sessions.lua

# The rendered range: the range marker the session script left becomes the session range, which
# ardour7-export renders (the Lua bindings cannot make one).
session="$work/session"
for file in "$session"/*.ardour; do
    sed -i 's/name="range1" \(.*\)flags="IsRangeMarker"/name="session" \1flags="IsSessionRange"/' "$file"
done

# Ardour 7.3's exporter now and then aborts on a heap error of its own in its export teardown
# (~PortExportChannel, ExportGraphBuilder::reset), with or without our plug-in (0.42 % and 0.69 % of
# 720 exports each), before it prints "* Done."; its log stops at "Exporting Audio 0.0%" because
# abort does not flush stdout. An abort with one of glibc's heap messages is retried, up to three
# times; anything else fails.
heapAbort='munmap_chunk\(\): invalid pointer|free\(\): invalid pointer|double free or corruption|corrupted'
exportOne()
{
    local name="$1" copy="$work/export-$1" log="$work/export-$1.log"
    for attempt in 1 2 3 4; do
        rm -rf "$copy"
        cp -r "$session" "$copy"
        local status=0
        timeout --kill-after=5 120 ardour7-export -b float -o "$work/renders/$name.wav" "$copy" "$name" \
            > "$log" 2>&1 || status=$?
        [ "$status" -eq 0 ] && return 0
        if [ "$status" -eq 134 ] && [ "$attempt" -lt 4 ] && grep -qE "$heapAbort" "$log"; then
            mv "$log" "$log.crash-$attempt"
            echo "ardour-test: ardour7-export of '$name' aborted on its own heap error (attempt $attempt:" \
                "$(grep -m 1 -oE "$heapAbort" "$log.crash-$attempt")), retrying"
            continue
        fi
        break
    done
    tail -n 20 "$log"
    echo "ardour-test: ardour7-export of '$name' failed with status $status"
    return 1
}
export -f exportOne
export work session heapAbort

snapshots=(default input sensitivity output-6db mix0 dry mono before reopened)
# Each export mostly waits on its own engine; five at once take two rounds for the nine.
printf '%s\n' "${snapshots[@]}" | xargs -P 5 -I{} bash -c 'exportOne "$1"' _ {} || true
runLua 120 renders.lua

read -r passed failed < <(awk '{ p += $1; f += $2 } END { print p + 0, f + 0 }' "$work/counts")
echo "ardour-test: $passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
