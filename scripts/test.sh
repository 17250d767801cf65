#!/usr/bin/env bash
# Builds, then runs every test on a private X server and a private session bus.
# Arguments go to ctest (e.g. -R tst_settings).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/scripts/setup.sh"

# The run gets a home of its own, as on a fresh machine, and none of the
# caller's desktop: each test makes its own folders below it
# (tests/support/isolation). What is left in that home afterwards was written
# by a test or a program that escaped its folders, and fails the run.
sandbox=$(mktemp -d)
trap 'rm -rf "$sandbox"' EXIT
mkdir -m 700 "$sandbox/home" "$sandbox/runtime"
export HOME=$sandbox/home XDG_RUNTIME_DIR=$sandbox/runtime
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME \
      DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS
# The web engine's sandbox refuses to run as root.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

status=0
"$root/tests/support/run-on-xvfb.sh" \
    dbus-run-session -- \
    ctest --test-dir "$build" --output-on-failure -j2 "$@" || status=$?

left=$(cd "$HOME" && find . -mindepth 1 | head -n 20)
if [ -n "$left" ]; then
    echo "The tests left files in their home ($HOME):" >&2
    echo "$left" >&2
    status=1
fi
exit "$status"
