#!/bin/sh
# Runs a command as a client of a Wayland compositor of its own: weston,
# headless, drawing with the CPU so that its screenshots hold what it shows,
# on a plain green background with no panel, large enough for the main window
# at scale 2. Stops weston afterwards and passes on the command's exit status.
#
# Usage: run-on-weston.sh COMMAND [ARGUMENT...]
set -eu

if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR
fi
socket=ovzdusak2-test-$$
config=$(mktemp)
trap 'rm -f "$config"' EXIT
cat >"$config" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff00ff00
INI

# --debug offers the screenshot protocol that weston-screenshooter uses.
weston --backend=headless-backend.so --use-pixman --width=1600 --height=1200 \
    --socket="$socket" --debug -c "$config" --log="$config.log" &
weston=$!
tries=0
until [ -S "$XDG_RUNTIME_DIR/$socket" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$weston" 2>/dev/null; then
        echo "run-on-weston: weston did not start:" >&2
        cat "$config.log" >&2
        exit 1
    fi
    sleep 0.05
done

status=0
env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland "$@" || status=$?
kill "$weston"
wait "$weston" 2>/dev/null || true
rm -f "$config.log"
exit "$status"
