#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer (preset
# "sanitizers", folder build-san/) and runs the whole test suite on a private
# X server and session bus. Arguments go to ctest and replace the two
# default passes with one. A test that is skipped fails the run: what did not
# run was not checked.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# setup.sh installs the packages, but also builds build/: only call it when
# something is missing.
for tool in cmake Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || { "$root/scripts/setup.sh"; break; }
done

cmake --preset sanitizers >/dev/null
cmake --build --preset sanitizers -j"$(nproc)"

runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
# The web engine's sandbox refuses to run as root.
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1

# Qt and the web engine keep caches alive until exit: leak reports would be
# noise. The web engine's own allocator frees some objects with a size that
# differs from the one allocated (inside libQt6WebEngineCore, on page
# teardown); that one check is off so the web-view tests still run under ASan.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:new_delete_type_mismatch=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

log=$(mktemp)
trap 'rm -rf "$runtime" "$log"' EXIT
session() {
    "$root/tests/support/run-on-xvfb.sh" dbus-run-session -- "$@" 2>&1 | tee -a "$log"
    return "${PIPESTATUS[0]}"
}
not_run() {
    if grep -q 'tests did not run' "$log"; then
        echo "Skipped, so not checked under the sanitizers:" >&2
        sed -n '/tests did not run/,/^$/p' "$log" | tail -n +2 >&2
        return 1
    fi
}

# With arguments (say -R), one pass with exactly those.
if (($#)); then
    status=0
    session ctest --test-dir "$root/build-san" --output-on-failure -j2 "$@" || status=1
    not_run || status=1
    exit $status
fi

status=0
session ctest --test-dir "$root/build-san" --output-on-failure -j2 -E '^tst_robust_bus$' || status=1
# tst_robust_bus measures memory growth, and ASan's quarantine holds freed
# blocks back on purpose: that test runs apart, with freed memory reused at once.
ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=0" \
    session ctest --test-dir "$root/build-san" --output-on-failure -R '^tst_robust_bus$' || status=1
not_run || status=1
exit $status
