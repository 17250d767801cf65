#!/usr/bin/env bash
# Builds what the demo runs, then runs ovzdusak2 on the bundled demo station.
# On a machine with no display it runs under a private X server for a few
# seconds and saves a screenshot instead.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" demo

# A portable program folder: the program with its settings file and its page
# view (the helper and the in-process module), the ORPs' boundaries, the
# downloader with its box program and its zdk.ini, and the Data folder.
bin=$build/bin
folder=$build/demo
mkdir -p "$folder"
cp -f "$bin/ovzdusak2" "$bin/ovzdusak2-web" "$bin/ovzdusak2-pageview.so" "$bin/zdk" "$bin/zdk-box" "$bin/zdk-weather.so" \
    "$bin/hranice-orp.txt" "$folder/"
[ -f "$folder/zdk.ini" ] || cp "$bin/zdk.ini" "$folder/"
rm -rf "$folder/Data"
cp -r "$root/data/Data" "$folder/Data"
# The shipped lists name only what works for anyone; the demo has lists of
# its own: the demo station's records, and the program's pages before the
# station's. It starts on the station's forecast page (the third).
cp -f "$root/tools/demo-station/lists/tpl.ini" "$root/tools/demo-station/lists/pwc.ini" "$folder/Data/"
[ -f "$folder/ovzdusak2.ini" ] || printf '[Main]\nOnLineOvz=0\nPocWebCam=2\n' >"$folder/ovzdusak2.ini"

"$bin/demo-station" &
station=$!
trap 'kill "$station" 2>/dev/null || true' EXIT
cd "$folder"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
        ./ovzdusak2
    else
        dbus-run-session -- ./ovzdusak2
    fi
    exit 0
fi

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
shot=$build/demo-screenshot.png
"$root/tests/support/run-on-xvfb.sh" --screen 1024x768x24 dbus-run-session -- bash -c '
    ./ovzdusak2 & program=$!
    sleep 8
    "$1" "$2"
    kill "$program"; wait "$program" 2>/dev/null || true
' _ "$bin/screenshot" "$shot"
rm -rf "$runtime"
echo "No display here: ran ovzdusak2 under Xvfb for a few seconds. Screenshot: $shot"
