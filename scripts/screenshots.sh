#!/usr/bin/env bash
# Takes the pictures in docs/screenshots: the main window, compact mode and the
# About box with the demo station's reading and webcam, in the default light
# scheme and Czech locale, then in a dark scheme, in the C locale and at scale 2,
# and on Wayland (a weston compositor of its own) at scale 1 and 2; the
# warnings (their line and page, the tray's mark) in the light and dark scheme.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"
bin=$build/bin
# The pictures are in the Czech locale, which Debian generates only on request.
if ! locale -a | grep -qix 'cs_CZ.utf8'; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" sed -i 's/^# *\(cs_CZ.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    "${sudo[@]}" locale-gen
fi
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
# The warnings' document and what was notified stay in this run's folder.
export XDG_CACHE_HOME=$work/cache XDG_STATE_HOME=$work/state
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
shots() {
    local display=run-on-xvfb.sh
    if [ "$1" = --wayland ]; then
        display=run-on-weston.sh
        shift
    fi
    local prefix=$1
    shift
    env "$@" "$root/tests/support/$display" dbus-run-session -- "$bin/window-shots" "$address" "$out/$prefix"
}
shots "" LC_ALL=cs_CZ.UTF-8 OVZ_SHOTS_WARNINGS=1
shots dark- LC_ALL=cs_CZ.UTF-8 XDG_CONFIG_HOME="$work/dark" QT_QPA_PLATFORMTHEME=qt6ct OVZ_SHOTS_WARNINGS=1
shots c-locale- LC_ALL=C
shots scale-2- LC_ALL=cs_CZ.UTF-8 QT_SCALE_FACTOR=2
shots --wayland wayland- LC_ALL=cs_CZ.UTF-8
shots --wayland wayland-scale-2- LC_ALL=cs_CZ.UTF-8 QT_SCALE_FACTOR=2
rm -f "$out"/{dark,c-locale,scale-2,wayland,wayland-scale-2}-about-box.png
# The tray's pictures show a light and a dark panel in every scheme.
rm -f "$out/dark-warnings-tray.png"
echo "Pictures in $out"
