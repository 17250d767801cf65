#!/usr/bin/env bash
# Takes the pictures in docs/screenshots: the main window, compact mode and the
# About box with the demo station's reading and webcam, in the default light
# scheme and Czech locale, then in a dark scheme, in the C locale and at scale 2.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
bin=$build/bin
out=$root/docs/screenshots
work=$(mktemp -d)
chmod 700 "$work"
station_pid=
cleanup() { [ -z "$station_pid" ] || kill "$station_pid" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

"$bin/demo-station" --port 0 >"$work/station.log" &
station_pid=$!
until address=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/station.log"); do sleep 0.1; done

# A dark palette as desktops give one: the qt6ct theme with its "darker" scheme.
mkdir -p "$work/dark/qt6ct"
printf '[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\nstyle=Fusion\n' \
    >"$work/dark/qt6ct/qt6ct.conf"

export XDG_RUNTIME_DIR=$work
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
shots() {
    local prefix=$1
    shift
    env "$@" "$root/tests/support/run-on-xvfb.sh" dbus-run-session -- "$bin/window-shots" "$address" "$out/$prefix"
}
shots "" LC_ALL=cs_CZ.UTF-8
shots dark- LC_ALL=cs_CZ.UTF-8 XDG_CONFIG_HOME="$work/dark" QT_QPA_PLATFORMTHEME=qt6ct
shots c-locale- LC_ALL=C
shots scale-2- LC_ALL=cs_CZ.UTF-8 QT_SCALE_FACTOR=2
rm -f "$out"/{dark,c-locale,scale-2}-about-box.png
echo "Pictures in $out"
