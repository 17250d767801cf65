#!/usr/bin/env bash
# Takes the screenshots of the reading's state and the temperature graph in
# docs/screenshots/: ovzdusak2 on a private X server with a window manager and
# a classic tray, the demo station, and a week of made-up history. The station
# then stops, and an update fails: the tray number turns stale.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

if [ -z "${OVZ_SHOTS_INSIDE:-}" ]; then
    "$root/scripts/setup.sh"
    if ! command -v xdotool >/dev/null; then
        sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xdotool
    fi
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap 'rm -rf "$runtime"' EXIT
    export XDG_RUNTIME_DIR=$runtime OVZ_SHOTS_INSIDE=1
    [ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
    "$root/tests/support/run-on-xvfb.sh" --screen 1024x768x24 dbus-run-session -- "$0" "$@"
    exit
fi

bin=$build/bin
shots=$root/docs/screenshots
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Polls until the command succeeds, for at most $1 seconds.
until_true() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    echo "Gave up waiting for: $*" >&2
    return 1
}

openbox & pids+=($!)
trayer --edge top --align right --widthtype request --height 24 --transparent false --tint 0x404040 & pids+=($!)
# trayer's own window is its panel; the first it makes stays hidden.
tray_panel() { xdotool search --onlyvisible --class trayer | head -1; }
until_true 10 tray_panel

port=8653
record=http://127.0.0.1:$port/zaznam/kohoutovice
"$bin/demo-station" --port "$port" >/dev/null & station=$!
pids+=($station)
until_true 10 curl -sf -o /dev/null "$record"

folder=$work/program
mkdir -p "$folder/Data"
cp "$bin/ovzdusak2" "$bin/ovzdusak2-web" "$bin/ovzdusak2-pageview.so" "$bin/zdk" "$bin/zdk.ini" "$folder/"
printf '[Main]\n1N=Brno-Kohoutovice\n1C=%s\n' "$record" >"$folder/Data/tpl.ini"
printf '[Main]\n1N=Graf teplot\n1C=ovzdusak2:graf\n' >"$folder/Data/pwc.ini"
# With a display zdk tells of a failed fetch in a box that waits for a click;
# without one it says so on stderr and ends.
printf '#!/bin/sh\nexec env -u DISPLAY "%s" "$@"\n' "$folder/zdk" >"$folder/zdk-quiet"
chmod +x "$folder/zdk-quiet"
printf '[ZiskDat]\nZDK=%s\n[Obecne]\nStartOvz=1\n' "$folder/zdk-quiet" >"$folder/ovzdusak2.ini"

export XDG_DATA_HOME=$work/data TZ=Europe/Prague
"$bin/history-demo" "$XDG_DATA_HOME/ovzdusak2/historie.sqlite" Brno-Kohoutovice 7

(cd "$folder" && exec ./ovzdusak2 >"$work/ovzdusak2.log" 2>&1) & pids+=($!)
main_window() { xdotool search --onlyvisible --name '^Ovzdušák2$' | head -1; }
until_true 20 main_window
# The record has come and the page has been drawn with it.
sleep 6
window=$(main_window)
xdotool windowsize --sync "$window" 760 700
sleep 2

eval "$(xdotool getwindowgeometry --shell "$window")"
"$bin/screenshot" "$shots/temperature-graph.png" "$X" "$Y" "$WIDTH" "$HEIGHT"

# The station goes away; the update that follows fails.
kill "$station"
xdotool windowactivate --sync "$window" key F5
sleep 4

eval "$(xdotool getwindowgeometry --shell "$(tray_panel)")"
xdotool mousemove $((X + WIDTH - 12)) $((Y + HEIGHT / 2))
sleep 3
"$bin/screenshot" "$shots/stale-tray.png" $((X + WIDTH - 440)) 0 440 110 2
