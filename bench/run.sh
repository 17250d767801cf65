#!/usr/bin/env bash
# Runs every benchmark on a private X server and session bus against the demo
# station, with a window manager and a StatusNotifierItem tray host as on a
# desktop, and writes the figures to docs/performance.md.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

if [ -z "${OVZ_BENCH_INSIDE:-}" ]; then
    "$root/scripts/setup.sh"
    missing=()
    for tool in python3 curl xdotool openbox; do command -v "$tool" >/dev/null || missing+=("$tool"); done
    if ((${#missing[@]})); then
        sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap 'rm -rf "$runtime"' EXIT
    export XDG_RUNTIME_DIR=$runtime OVZ_BENCH_INSIDE=1
    [ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
    "$root/tests/support/run-on-xvfb.sh" dbus-run-session -- "$0" "$@"
    exit
fi

bin=$build/bin
work=$(mktemp -d)
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

port=8651
"$bin/demo-station" --port "$port" >/dev/null &
pids+=($!)
# A desktop: minimising sends the window to the tray.
openbox >/dev/null 2>&1 &
pids+=($!)
"$bin/tray-host" >"$work/tray-host.log" &
pids+=($!)
until grep -q ready "$work/tray-host.log"; do sleep 0.1; done
record=http://127.0.0.1:$port/zaznam/kohoutovice
until curl -sf -o /dev/null "$record"; do sleep 0.1; done

# A program folder: the program, the downloader, the lists and the settings.
folder() {
    local dir=$work/$1
    mkdir -p "$dir/Data"
    cp "$bin/ovzdusak2" "$bin/zdk" "$bin/zdk-weather.so" "$bin/zdk.ini" "$dir/"
    printf '[Main]\n1N=Brno-Kohoutovice\n1C=%s\n' "$record" >"$dir/Data/tpl.ini"
    printf '[Main]\n1N=Předpověď\n1C=http://127.0.0.1:%s/predpoved\n' "$port" >"$dir/Data/pwc.ini"
    printf '[ZiskDat]\nZDK=/bin/true\n[Obecne]\nStartOvz=0\n%s\n' "${2:-}" >"$dir/ovzdusak2.ini"
    echo "$dir"
}

# zdk and curl in turn, so that both meet the same load: medians and the median ratio of the pairs.
in_turn() { python3 "$root/bench/pairs.py" 40 5 "$1" "$2"; }

# Every process of the program: the program and the web engine's helpers.
tree() {
    local pid=$1
    echo "$pid"
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do tree "$child"; done
}
cpu_ticks() { local total=0; for p in $(tree "$1"); do set -- $(cut -d')' -f2 /proc/"$p"/stat 2>/dev/null) ; total=$((total + ${12:-0} + ${13:-0})); done; echo $total; }
pss_kib() { local total=0; for p in $(tree "$1"); do total=$((total + $(awk '/^Pss:/ {print $2}' /proc/"$p"/smaps_rollup 2>/dev/null || echo 0))); done; echo $total; }

start_program() {
    local dir=$1
    shift
    (cd "$dir" && exec env "$@" ./ovzdusak2 >/dev/null 2>&1) &
    local pid=$!
    pids+=($pid)
    until gdbus call --session --dest local.WindowText.p$pid --object-path /local/WindowText \
          --method local.WindowText.Publisher.Windows 2>/dev/null | grep -q 'Ovzdušák2'; do sleep 0.1; done
    echo "$pid"
}

idle_cpu_percent() {
    local pid=$1 seconds=$2 hz
    hz=$(getconf CLK_TCK)
    local before after
    before=$(cpu_ticks "$pid"); sleep "$seconds"; after=$(cpu_ticks "$pid")
    python3 -c "print('%.2f' % (100.0 * ($after - $before) / $hz / $seconds))"
}

echo "1. zdk into a file vs curl"
direct=$work/direct; mkdir -p "$direct"; cp "$bin/zdk" "$bin/zdk-weather.so" "$direct/"; printf '[Main]\nProgram=Nikdo\n' >"$direct/zdk.ini"
read -r zdk_file curl_file ratio_file <<<"$(in_turn "$direct/zdk $record W $work/zdk.txt" "curl -s -o $work/curl.txt $record")"

echo "1. zdk on a METAR station file, made into a record in a file, vs curl"
# The weather source's file from 127.0.0.1. XDG_CACHE_HOME under /proc cannot
# be written: zdk keeps no answer and asks every time, as curl does.
metar_port=8652
(cd "$root/tests/downloader/data" && exec python3 -m http.server "$metar_port" --bind 127.0.0.1 >/dev/null 2>&1) &
pids+=($!)
metar=http://127.0.0.1:$metar_port/LKTB.TXT
until curl -sf -o /dev/null "$metar"; do sleep 0.1; done
read -r zdk_metar curl_metar ratio_metar <<<"$(XDG_CACHE_HOME=/proc/no-cache in_turn "$direct/zdk $metar W $work/zdk-metar.txt" "curl -s -o $work/curl-metar.txt $metar")"
# And as it runs within the source's 30 minutes: served the answer it kept.
XDG_CACHE_HOME=$work/cache "$direct/zdk" "$metar" W "$work/zdk-metar.txt"
read -r zdk_kept curl_kept ratio_kept <<<"$(XDG_CACHE_HOME=$work/cache in_turn "$direct/zdk $metar W $work/zdk-metar.txt" "curl -s -o $work/curl-metar.txt $metar")"

echo "2. zdk delivering into a running ovzdusak2 vs curl"
viewer=$(folder viewer)
viewer_pid=$(start_program "$viewer")
read -r zdk_deliver curl_deliver ratio_deliver <<<"$(in_turn "$viewer/zdk $record" "curl -s -o $work/curl.txt $record")"

echo "3. one delivery over the bus"
latency=$("$bin/window-bench" latency 2000)

echo "5. memory, and growth over 10,000 deliveries"
sleep 10
pss_before=$(pss_kib "$viewer_pid")
"$bin/window-bench" latency 10000 >/dev/null
pss_after=$(pss_kib "$viewer_pid")

echo "4. idle CPU over 60 s, shown"
cpu_shown=$(idle_cpu_percent "$viewer_pid" 60)

window_of() { xdotool search --all --pid "$1" --name '^Ovzdušák2' | head -1; }

echo "5, 4. memory after 30 s and idle CPU over 60 s in the tray"
xdotool windowminimize "$(window_of "$viewer_pid")"
sleep 30
pss_tray=$(pss_kib "$viewer_pid")
cpu_tray=$(idle_cpu_percent "$viewer_pid" 60)
kill "$viewer_pid"; wait "$viewer_pid" 2>/dev/null || true

echo "5. memory after 30 s in compact mode"
compact=$(folder compact)
compact_pid=$(start_program "$compact")
sleep 10
xdotool key --window "$(window_of "$compact_pid")" F7
sleep 30
pss_compact=$(pss_kib "$compact_pid")
kill "$compact_pid"; wait "$compact_pid" 2>/dev/null || true

echo "5, 4. the same page drawn through OpenGL (here: emulated in software)"
gl=$(folder gl)
gl_pid=$(start_program "$gl" QT_XCB_GL_INTEGRATION=xcb_glx)
sleep 10
pss_gl=$(pss_kib "$gl_pid")
cpu_gl=$(idle_cpu_percent "$gl_pid" 60)
kill "$gl_pid"; wait "$gl_pid" 2>/dev/null || true

startup_median() {
    local starts=()
    for _ in 1 2 3 4 5 6 7; do
        starts+=("$(cd "$1" && "$bin/window-bench" startup ./ovzdusak2 | awk '{print $2}')")
    done
    printf '%s\n' "${starts[@]}" | sort -n | sed -n 4p
}

echo "6. start to the first paint of the window"
startup_ms=$(startup_median "$(folder startup)")

echo "7. start to the first paint with a station list of 3,000 entries"
long_list=$(folder long-list)
python3 -c "
import sys
print('[Main]')
for n in range(1, 3001):
    print('%dN=Stanice %d' % (n, n))
    print('%dC=$record' % n)" >"$long_list/Data/tpl.ini"
long_list_ms=$(startup_median "$long_list")

echo "8. the history of readings"
history=$("$bin/history-bench" "$work/history")
read -r _ add_median add_p90 <<<"$(grep '^add ' <<<"$history")"
read -r _ graph_read graph_draw graph_rows <<<"$(grep '^graph ' <<<"$history")"
read -r _ year_rows year_bytes <<<"$(grep '^year ' <<<"$history")"

echo "9. weather answers into records"
weather=$("$bin/weather-bench" "$root/tests/core/weather/data")
weather_row() {
    local kind=$1 bytes=$2 median=$3 p99=$4 what
    case $kind in
        record) what='a `|` record, passed through' ;;
        metar-file) what='METAR station file' ;;
        metar-report) what='bare METAR report' ;;
        forecast) what='forecast API answer (now and two days)' ;;
        ten-minutes) what='national service, ten-minute values (test file)' ;;
        ten-minutes-whole-day) what='national service, a whole day of a large station' ;;
        realtime) what='realtime.txt' ;;
        clientraw) what='clientraw.txt' ;;
        html-page) what='an HTML page, refused with its title' ;;
        forecast-page-days) what='the days of a three-day forecast page (reader alone)' ;;
        place-search) what='place search answer (reader alone)' ;;
        station-list) what='national service station list (reader alone)' ;;
        *) what=$kind ;;
    esac
    echo "| $what | $bytes | $median µs | $p99 µs |"
}
out=$root/docs/performance.md
{
    echo "# Performance"
    echo
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) processors, Linux $(uname -r), with \`bench/run.sh\`"
    echo "(Xvfb, a private session bus, the demo station on 127.0.0.1). Medians; the machines are shared, so"
    echo "ratios between commands run side by side mean more than absolute times."
    echo
    echo "| # | What | Measured | Goal |"
    echo "|---|---|---|---|"
    echo "| 1 | \`zdk\` record into a file vs \`curl -o\`, run in turn | ${zdk_file} ms vs ${curl_file} ms, ratio ${ratio_file} | ratio ≤ 1.25 |"
    echo "| 1 | \`zdk\` on a METAR station file, record into a file, vs \`curl -o\`, run in turn | ${zdk_metar} ms vs ${curl_metar} ms, ratio ${ratio_metar} | ratio ≤ 1.25 |"
    echo "| 1 | the same within the source's 30 minutes: \`zdk\` served the answer it kept | ${zdk_kept} ms vs ${curl_kept} ms, ratio ${ratio_kept} | — |"
    echo "| 2 | \`zdk\` delivering into \`ovzdusak2\` vs \`curl -o\`, run in turn | ${zdk_deliver} ms vs ${curl_deliver} ms, ratio ${ratio_deliver} | ratio ≤ 1.3 |"
    echo "| 3 | one delivery over the bus, call to reply | $(echo "$latency" | awk '{printf "median %d µs, 90th percentile %d µs", $4, $6}') | median ≤ 1 ms |"
    echo "| 4 | idle CPU over 60 s, window shown with the forecast page | ${cpu_shown} % of one core | ≤ 0.5 % |"
    echo "| 4 | idle CPU over 60 s, in the tray | ${cpu_tray} % of one core | ≤ 0.1 % |"
    echo "| 5 | memory (PSS) of all its processes, forecast page shown | $((pss_before / 1024)) MiB | ≤ 200 MiB |"
    echo "| 5 | memory (PSS) of all its processes, 30 s in the tray | $((pss_tray / 1024)) MiB | ≤ 80 MiB |"
    echo "| 5 | memory (PSS) of all its processes, 30 s in compact mode | $((pss_compact / 1024)) MiB | ≤ 80 MiB |"
    echo "| 5 | growth over 10,000 deliveries | $(((pss_after - pss_before) / 1024)) MiB | none |"
    echo "| 6 | start to the first paint of the window | ${startup_ms} ms | ≤ 300 ms |"
    echo "| 7 | start to the first paint, a station list of 3,000 entries | ${long_list_ms} ms | ≤ 500 ms |"
    echo
    echo "For comparison, the page drawn through OpenGL, which this machine emulates in software"
    echo "(\`QT_XCB_GL_INTEGRATION=xcb_glx\`): $((pss_gl / 1024)) MiB, ${cpu_gl} % of one core idle."
    cat "$root/bench/analysis.md"
    echo
    echo "## History of readings"
    echo
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') with \`bench/history_bench.cpp\`, against an SQLite file in a"
    echo "temporary folder on the same disk as the user's data folder. Medians of 1,000 readings kept and of 30 drawings."
    echo
    echo "| What | Measured | Goal |"
    echo "|---|---|---|"
    echo "| one reading kept (a transaction of its own), 1,000 readings | median ${add_median} µs, 90th percentile ${add_p90} µs | median < 1 ms |"
    echo "| the 7-day graph from ${graph_rows} readings: read back, drawn | ${graph_read} ms + ${graph_draw} ms | < 50 ms |"
    echo "| a year at a reading every 10 minutes (${year_rows} rows) on disk | $(python3 -c "print('%.1f' % ($year_bytes / 1048576))") MiB | < 10 MiB |"
    cat "$root/bench/history-analysis.md"
    echo
    echo "## Weather answers into records"
    echo
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') with \`bench/weather_bench.cpp\` on the test fixtures: recognising"
    echo "the answer, reading it and composing the record, as \`convertBody\` does. 2,000 runs each. Goal: under 1 ms."
    echo
    echo "| Answer | Bytes | Median | 99th percentile |"
    echo "|---|---|---|---|"
    while read -r kind bytes median p99; do weather_row "$kind" "$bytes" "$median" "$p99"; done <<<"$weather"
    cat "$root/bench/weather-analysis.md"
} >"$out"
cat "$out"
