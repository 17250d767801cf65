#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
# The build folder is $BUILD_DIR, or build/ in the checkout.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

packages=(cmake make g++ pkg-config fonts-dejavu-core fonts-dejavu-extra
          qt6-base-dev qt6-webengine-dev libqt6sql6-sqlite qt6-translations-l10n libxcb1-dev libsm-dev libcurl4-openssl-dev
          libsystemd-dev ca-certificates xvfb xauth x11-utils dbus dbus-x11 xclip tinyproxy trayer qt6ct openbox
          weston qt6-wayland librsvg2-bin scdoc dpkg-dev file lintian desktop-file-utils appstream
          libglib2.0-bin sqlite3 libsimdjson-dev)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

launcher=()
# Several checkouts share compiled objects where ccache is installed.
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
