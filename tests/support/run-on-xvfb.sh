#!/usr/bin/env bash
# Runs a command as a client of an X server of its own (Xvfb), which picks a
# free display number itself: two servers started at the same moment never
# share one, as two `xvfb-run -a` can. Stops the server afterwards and passes
# on the command's exit status.
#
# With --window-manager, openbox runs on it too, and manages windows before
# the command starts.
#
# Usage: run-on-xvfb.sh [--screen WIDTHxHEIGHTxDEPTH] [--window-manager] COMMAND [ARGUMENT...]
set -euo pipefail

screen=1280x1024x24
if [ "${1:-}" = --screen ]; then
    screen=$2
    shift 2
fi
window_manager=
if [ "${1:-}" = --window-manager ]; then
    window_manager=openbox
    shift
fi

work=$(mktemp -d)
server=
manager=
stop() {
    [ -z "$manager" ] || { kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null || true; }
    [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; }
    rm -rf "$work"
}
trap stop EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/log" &
server=$!
if ! read -r -t 30 number <"$work/display"; then
    echo "run-on-xvfb: Xvfb did not start:" >&2
    cat "$work/log" >&2
    exit 1
fi

if [ -n "$window_manager" ]; then
    # Its log and settings stay in this run's folder, not in the caller's home.
    mkdir "$work/cache" "$work/config"
    DISPLAY=:$number XDG_CACHE_HOME=$work/cache XDG_CONFIG_HOME=$work/config \
        openbox --sm-disable >"$work/manager.log" 2>&1 &
    manager=$!
    # It announces itself on the root window once it manages windows.
    for _ in $(seq 300); do
        DISPLAY=:$number xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi

status=0
DISPLAY=:$number "$@" || status=$?
if ! kill -0 "$server" 2>/dev/null; then
    echo "run-on-xvfb: the X server :$number ended before the command did:" >&2
    cat "$work/log" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
