#!/usr/bin/env bash
# Builds, then runs every test on a private X server and a private session bus.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
# The web engine's sandbox refuses to run as root.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

xvfb-run -a -s '-screen 0 1280x1024x24' \
    dbus-run-session -- \
    ctest --test-dir "$build" --output-on-failure -j2 "$@"
