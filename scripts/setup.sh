#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
#   scripts/setup.sh        everything: programs, tests, benchmarks, tools
#   scripts/setup.sh demo   what the demo runs: the two programs, zdk-box and
#                           the demo station (and the screenshot tool for a
#                           machine without a display)
# The build folder is $BUILD_DIR, or build/ in the checkout.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
what=${1:-all}

# Building and running the programs.
packages=(cmake make g++ pkg-config fonts-dejavu-core fonts-dejavu-extra
          qt6-base-dev qt6-webengine-dev libqt6sql6-sqlite qt6-translations-l10n libxcb1-dev libcurl4-openssl-dev
          libsystemd-dev libidn2-dev zlib1g-dev ca-certificates librsvg2-bin xclip dbus xvfb libsimdjson-dev tzdata
          libexpat1-dev)
# Tests, benchmarks, the package and its checks.
if [ "$what" != demo ]; then
    packages+=(libsm-dev x11-utils xdotool dbus-x11 tinyproxy trayer qt6ct openbox weston qt6-wayland
               scdoc dpkg-dev file lintian desktop-file-utils appstream libglib2.0-bin sqlite3)
fi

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
# ccache keeps units built with precompiled headers only when told to.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
if [ "$what" = demo ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVZ_DEMO_ONLY=ON "${launcher[@]}" >/dev/null
    cmake --build "$build" -j"$(nproc)" --target ovzdusak2 ovzdusak2-web ovzdusak2-pageview zdk zdk-box demo-station screenshot
else
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVZ_DEMO_ONLY=OFF "${launcher[@]}" >/dev/null
    cmake --build "$build" -j"$(nproc)"
fi
