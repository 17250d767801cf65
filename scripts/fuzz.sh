#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/, replays every kept
# crash input, then runs each target for a bounded time. A target that runs
# fewer than 1,000 inputs a minute fails the run: it is hardly fuzzed.
#   scripts/fuzz.sh [seconds per target] [target...]
# Seeds are read from fuzz/corpus/<target>/ (never written); the growing
# corpus lives in build-fuzz/corpus/<target>/. New crash inputs land in
# fuzz/regressions/<target>/, to be kept until the cause is fixed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
seconds=${1:-60}
shift || true
targets=("$@")

command -v clang++ >/dev/null || {
    echo "clang++ is missing: apt-get install --no-install-recommends clang libclang-rt-14-dev" >&2
    exit 2
}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DOVZ_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target fuzz_all -j"$(nproc)"
# Every target that is built, unless named.
((${#targets[@]})) || mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -executable -name 'fuzz_*' -printf '%f\n' | sort)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
# Kept crash inputs first: each must now pass.
for target in "${targets[@]}"; do
    dir=$root/fuzz/regressions/$target
    [ -d "$dir" ] && [ -n "$(ls -A "$dir" 2>/dev/null)" ] || continue
    for case in "$dir"/*; do
        log=$build/$target.replay.$(basename "$case").log
        if "$build/fuzz/$target" "$case" >"$log" 2>&1; then
            echo "replay ok: $target $(basename "$case")"
        else
            echo "replay FAILED: $target $(basename "$case") (see $log)"
            grep -m1 -E 'property failed|runtime error|ERROR: AddressSanitizer' "$log" || true
            status=1
        fi
    done
done

for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    crashes=$root/fuzz/regressions/$target
    mkdir -p "$corpus" "$crashes"
    log=$build/$target.log
    dictionary=()
    [ -f "$root/fuzz/$target.dict" ] && dictionary=(-dict="$root/fuzz/$target.dict")
    echo "== $target: ${seconds}s"
    if "$build/fuzz/$target" "$corpus" "$root/fuzz/corpus/$target" "${dictionary[@]}" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$crashes/" -print_final_stats=1 >"$log" 2>&1; then
        result=ok
    else
        result=CRASH
        status=1
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    if [ "$result" = ok ] && [ "$(( ${execs:-0} * 60 / seconds ))" -lt 1000 ]; then
        result="TOO FEW INPUTS (under 1,000 a minute)"
        status=1
    fi
    echo "$target: $result, ${execs:-?} runs, ${speed:-?} per second (log: $log)"
    [ "$result" = CRASH ] && { grep -m5 -E 'ERROR|property failed|runtime error|SUMMARY' "$log" || true; }
done
exit $status
