#!/usr/bin/env bash
# Runs every benchmark on a private X server and session bus against the demo
# station, with a window manager and a StatusNotifierItem tray host as on a
# desktop, and writes the figures to docs/performance.md.
#
# Side by side in the same run: the program as built from the branch main (or
# the commit in OVZ_BENCH_BASELINE), built once into build/baseline, and a
# tray weather program from Debian that a user might pick instead (meteo-qt).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
baseline_ref=${OVZ_BENCH_BASELINE:-main}

if [ -z "${OVZ_BENCH_INSIDE:-}" ]; then
    "$root/scripts/setup.sh"
    missing=()
    for tool in python3 curl xdotool openbox meteo-qt; do command -v "$tool" >/dev/null || missing+=("$tool"); done
    if ((${#missing[@]})); then
        sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    # The program as it is on the baseline, built once per commit (or one
    # built already, named by OVZ_BENCH_BASELINE_PROGRAM).
    commit=$(git -C "$root" rev-parse "$baseline_ref")
    baseline=$build/baseline
    if [ -n "${OVZ_BENCH_BASELINE_PROGRAM:-}" ]; then
        mkdir -p "$baseline/build/bin"
        cp "$OVZ_BENCH_BASELINE_PROGRAM" "$baseline/build/bin/ovzdusak2"
        echo "$commit" >"$baseline/commit"
    elif [ "$(cat "$baseline/commit" 2>/dev/null)" != "$commit" ]; then
        rm -rf "$baseline"
        mkdir -p "$baseline/source"
        git -C "$root" archive "$commit" | tar -x -C "$baseline/source"
        launcher=()
        command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        cmake -S "$baseline/source" -B "$baseline/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVZ_DEMO_ONLY=ON \
            "${launcher[@]}" >/dev/null
        cmake --build "$baseline/build" -j"$(nproc)" --target ovzdusak2 >/dev/null
        echo "$commit" >"$baseline/commit"
    fi
    export OVZ_BENCH_BASELINE_NAME="$baseline_ref ($(git -C "$root" rev-parse --short "$commit"))"
    [ -z "${OVZ_BENCH_BASELINE_PROGRAM:-}" ] ||
        OVZ_BENCH_BASELINE_NAME="$baseline_ref as built in $OVZ_BENCH_BASELINE_PROGRAM"
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap 'rm -rf "$runtime"' EXIT
    export XDG_RUNTIME_DIR=$runtime OVZ_BENCH_INSIDE=1
    [ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
    "$root/tests/support/run-on-xvfb.sh" dbus-run-session -- "$0" "$@"
    exit
fi

bin=$build/bin
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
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

# A program folder: the program with its page view, the downloader, the lists
# and the settings. The baseline's program (folders named baseline…) has its
# page view inside.
baseline_bin=$build/baseline/build/bin
folder() {
    local dir=$work/$1
    mkdir -p "$dir/Data"
    if [[ $1 == baseline* ]]; then
        cp "$baseline_bin/ovzdusak2" "$dir/"
    else
        cp "$bin/ovzdusak2" "$bin/ovzdusak2-web" "$bin/ovzdusak2-pageview.so" "$dir/"
    fi
    cp "$bin/zdk" "$bin/zdk-weather.so" "$bin/zdk.ini" "$dir/"
    printf '[Main]\n1N=Brno-Kohoutovice\n1C=%s\n' "$record" >"$dir/Data/tpl.ini"
    printf '[Main]\n1N=Předpověď\n1C=http://127.0.0.1:%s/predpoved\n' "$port" >"$dir/Data/pwc.ini"
    printf '[ZiskDat]\nZDK=/bin/true\n[Obecne]\nStartOvz=0\n%s\n' "${2:-}" >"$dir/ovzdusak2.ini"
    echo "$dir"
}

# zdk and curl in turn, so that both meet the same load: medians and the median ratio of the pairs.
in_turn() { python3 "$root/bench/pairs.py" 40 5 "$1" "$2"; }

# Every process of the program: the program, its page helper and the web
# engine's processes.
tree() {
    local pid=$1
    echo "$pid"
    for child in $(cat /proc/"$pid"/task/*/children 2>/dev/null); do tree "$child"; done
}
cpu_ticks() { local total=0; for p in $(tree "$1"); do set -- $(cut -d')' -f2 /proc/"$p"/stat 2>/dev/null) ; total=$((total + ${12:-0} + ${13:-0})); done; echo $total; }
# "PSS-KiB alone-KiB processes" of the tree (bench/memory.py says what "alone" is).
memory() { python3 "$root/bench/memory.py" $(tree "$1"); }
pss_kib() { memory "$1" | cut -d' ' -f1; }
mib() { echo $(($1 / 1024)); }
memory_text() {
    set -- $1
    local processes="$3 processes"
    [ "$3" != 1 ] || processes="1 process"
    echo "PSS $(mib "$1") MiB, alone $(mib "$2") MiB, $processes"
}

start_program() {
    local dir=$1
    shift
    (cd "$dir" && exec env "$@" ./ovzdusak2 ${OVZ_START_ARGUMENTS:-} >/dev/null 2>&1) &
    local pid=$!
    pids+=($pid)
    until gdbus call --session --dest local.WindowText.p$pid --object-path /local/WindowText \
          --method local.WindowText.Publisher.Windows 2>/dev/null | grep -q 'Ovzdušák2'; do sleep 0.1; done
    echo "$pid"
}

# The times the program's main thread went to sleep and was woken (its
# voluntary context switches; preemptions follow the machine's load).
main_thread_wakes() { awk '/^voluntary_ctxt_switches/ {print $2}' /proc/"$1"/task/"$1"/status 2>/dev/null; }
# "percent wakes": CPU time of the whole tree, and how often the program's
# main thread woke, over the seconds given.
idle_cpu() {
    local pid=$1 seconds=$2 hz
    hz=$(getconf CLK_TCK)
    local before after wakes_before wakes_after
    before=$(cpu_ticks "$pid"); wakes_before=$(main_thread_wakes "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid"); wakes_after=$(main_thread_wakes "$pid")
    python3 -c "print('%.2f' % (100.0 * ($after - $before) / $hz / $seconds), $wakes_after - $wakes_before)"
}
idle_cpu_percent() { idle_cpu "$@" | cut -d' ' -f1; }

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
memory_shown=$(memory "$viewer_pid")
pss_before=${memory_shown%% *}
"$bin/window-bench" latency 10000 >/dev/null
pss_after=$(pss_kib "$viewer_pid")

echo "4. idle CPU over 60 s, shown"
cpu_shown=$(idle_cpu_percent "$viewer_pid" 60)

window_of() { xdotool search --all --pid "$1" --name '^Ovzdušák2' | head -1; }

# The tray item of the program started last, as the tray host registered it:
# its bus name, with its object path when it named one.
last_tray_item() { grep '^registered ' "$work/tray-host.log" | tail -1 | cut -d' ' -f2; }
item_service() { echo "${1%%/*}"; }
item_path() { if [[ $1 == */* ]]; then echo "/${1#*/}"; else echo /StatusNotifierItem; fi; }

echo "5, 4. memory after 30 s and idle CPU over 60 s in the tray"
viewer_item=$(last_tray_item)
viewer_window=$(window_of "$viewer_pid")
xdotool windowminimize "$viewer_window"
sleep 30
memory_tray=$(memory "$viewer_pid")
read -r cpu_tray wakes_tray <<<"$(idle_cpu "$viewer_pid" 60)"

echo "8. the page back after a restore from the tray, its helper ended"
# Each time from the tray with the helper ended (ten seconds after minimising).
pagebacks=()
for _ in 1 2 3 4 5; do
    pagebacks+=("$("$bin/window-bench" pageback gdbus call --session \
        --dest "$(item_service "$viewer_item")" --object-path "$(item_path "$viewer_item")" \
        --method org.kde.StatusNotifierItem.Activate 0 0 | awk '/^pageback_ms / {print $2}')")
    [ -n "${pagebacks[-1]}" ] || pagebacks[-1]=none
    sleep 2
    xdotool windowminimize "$(window_of "$viewer_pid")"
    sleep 12
done
if [[ " ${pagebacks[*]} " == *" none "* ]]; then
    pageback_text="not back within 30 s at least once (runs: ${pagebacks[*]})"
else
    pageback_text="$(printf '%s\n' "${pagebacks[@]}" | sort -n | sed -n 3p) ms (runs: $(echo "${pagebacks[*]}" | sed 's/ /, /g') ms)"
fi
kill "$viewer_pid"; wait "$viewer_pid" 2>/dev/null || true

echo "5, 4. the baseline: memory after 30 s and idle CPU over 60 s in the tray"
baseline_viewer=$(folder baseline-viewer)
baseline_pid=$(start_program "$baseline_viewer")
sleep 10
xdotool windowminimize "$(window_of "$baseline_pid")"
sleep 30
baseline_memory_tray=$(memory "$baseline_pid")
read -r baseline_cpu_tray baseline_wakes_tray <<<"$(idle_cpu "$baseline_pid" 60)"
kill "$baseline_pid"; wait "$baseline_pid" 2>/dev/null || true

echo "5, 4. started minimised to the tray, with the baseline: memory after 30 s; idle CPU over 60 s"
minimised_pid=$(OVZ_START_ARGUMENTS=--minimized start_program "$(folder minimised)")
baseline_minimised_pid=$(OVZ_START_ARGUMENTS=--minimized start_program "$(folder baseline-minimised)")
sleep 30
memory_minimised=$(memory "$minimised_pid")
baseline_memory_minimised=$(memory "$baseline_minimised_pid")
kill "$baseline_minimised_pid"; wait "$baseline_minimised_pid" 2>/dev/null || true
read -r cpu_minimised wakes_minimised <<<"$(idle_cpu "$minimised_pid" 60)"
kill "$minimised_pid"; wait "$minimised_pid" 2>/dev/null || true

echo "9. a tray weather program from Debian: memory after 30 s and idle CPU over 60 s"
mkdir -p "$work/peer"
(HOME=$work/peer XDG_CONFIG_HOME=$work/peer/config exec meteo-qt >/dev/null 2>&1) &
peer_pid=$!
pids+=("$peer_pid")
sleep 30
memory_peer=$(memory "$peer_pid")
cpu_peer=$(idle_cpu_percent "$peer_pid" 60)
kill "$peer_pid"; wait "$peer_pid" 2>/dev/null || true

echo "5. memory after 30 s in compact mode"
compact=$(folder compact)
compact_pid=$(start_program "$compact")
sleep 10
# As a user does: the window in front, then its key.
xdotool windowactivate --sync "$(window_of "$compact_pid")" 2>/dev/null || true
xdotool key --window "$(window_of "$compact_pid")" F7
sleep 30
memory_compact=$(memory "$compact_pid")
kill "$compact_pid"; wait "$compact_pid" 2>/dev/null || true

echo "5, 4. the same page drawn through OpenGL (here: emulated in software)"
gl=$(folder gl)
gl_pid=$(start_program "$gl" QT_XCB_GL_INTEGRATION=xcb_glx)
sleep 10
pss_gl=$(pss_kib "$gl_pid")
cpu_gl=$(idle_cpu_percent "$gl_pid" 60)
kill "$gl_pid"; wait "$gl_pid" 2>/dev/null || true

startup_once() { (cd "$1" && "$bin/window-bench" startup ./ovzdusak2 | awk '{print $2}'); }
median_of() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
startup_median() {
    local starts=()
    for _ in 1 2 3 4 5 6 7; do starts+=("$(startup_once "$1")"); done
    median_of "${starts[@]}"
}

echo "6. start to the first paint of the window, by turns with the baseline"
startup_folder=$(folder startup)
baseline_startup_folder=$(folder baseline-startup)
starts=()
baseline_starts=()
for _ in 1 2 3 4 5 6 7 8 9; do
    starts+=("$(startup_once "$startup_folder")")
    baseline_starts+=("$(startup_once "$baseline_startup_folder")")
done
startup_ms=$(median_of "${starts[@]}")
baseline_startup_ms=$(median_of "${baseline_starts[@]}")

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

echo "weather answers into records"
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
echo "official warnings: the document read and a place's ORP found, beside curl fetching the document"
# The document in the national service's shape, about 1 MB, served from 127.0.0.1.
warnings_dir=$work/warnings
warnings_file=$warnings_dir/XOCZ50_OKPR.xml
orp_table=$root/data/orp/hranice-orp.txt
mkdir -p "$warnings_dir"
"$bin/warnings-bench" document "$warnings_file" "$orp_table"
warnings_port=8653
(cd "$warnings_dir" && exec python3 -m http.server "$warnings_port" --bind 127.0.0.1 >/dev/null 2>&1) &
pids+=($!)
warnings_url=http://127.0.0.1:$warnings_port/XOCZ50_OKPR.xml
until curl -sf -o /dev/null "$warnings_url"; do sleep 0.1; done
warnings=$("$bin/warnings-bench" measure "$warnings_file" "$orp_table")
read -r warnings_process curl_warnings ratio_warnings_process <<<"$(in_turn "$bin/warnings-bench parse $warnings_file" "curl -s -o $work/curl-warnings.xml $warnings_url")"
# "KIND SIZE MEDIAN P99" of the bench's line for KIND; field 2, 3 or 4.
warnings_value() { grep "^$1 " <<<"$warnings" | cut -d' ' -f"$2"; }
warnings_parse_ms=$(python3 -c "print('%.1f' % ($(warnings_value parse 3) / 1000))")
warnings_parse_p99_ms=$(python3 -c "print('%.1f' % ($(warnings_value parse 4) / 1000))")

ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
out=$root/docs/performance.md
{
    echo "# Performance"
    echo
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(nproc) processors, Linux $(uname -r), with \`bench/run.sh\`"
    echo "(Xvfb, openbox, a StatusNotifierItem tray host, a private session bus, the demo station on 127.0.0.1;"
    echo "load average $load_before when it began). Medians; the machines are shared, so ratios between commands"
    echo "run side by side mean more than absolute times. The baseline is the program built from"
    echo "$OVZ_BENCH_BASELINE_NAME, run in the same run. Memory: PSS, and \"alone\", which other programs cannot"
    echo "flatter: each process's own anonymous memory plus, for each mapped file, the largest resident size"
    echo "any process of the program has of it."
    echo
    echo "| # | What | Measured | Goal |"
    echo "|---|---|---|---|"
    echo "| 1 | \`zdk\` record into a file vs \`curl -o\`, run in turn | ${zdk_file} ms vs ${curl_file} ms, ratio ${ratio_file} | ratio ≤ 1.25 |"
    echo "| 1 | \`zdk\` on a METAR station file, record into a file, vs \`curl -o\`, run in turn | ${zdk_metar} ms vs ${curl_metar} ms, ratio ${ratio_metar} | ratio ≤ 1.25 |"
    echo "| 1 | the same within the source's 30 minutes: \`zdk\` served the answer it kept | ${zdk_kept} ms vs ${curl_kept} ms, ratio ${ratio_kept} | — |"
    echo "| 2 | \`zdk\` delivering into \`ovzdusak2\` vs \`curl -o\`, run in turn | ${zdk_deliver} ms vs ${curl_deliver} ms, ratio ${ratio_deliver} | ratio ≤ 1.3 |"
    echo "| 3 | one delivery over the bus, call to reply | $(echo "$latency" | awk '{printf "median %d µs, 90th percentile %d µs", $4, $6}') | median ≤ 1 ms |"
    echo "| 4 | idle CPU over 60 s, window shown with the forecast page | ${cpu_shown} % of one core | ≤ 0.5 % |"
    echo "| 4 | idle CPU over 60 s, in the tray after the window was shown | ${cpu_tray} % of one core, main thread woken ${wakes_tray} times; baseline ${baseline_cpu_tray} %, woken ${baseline_wakes_tray} times | ≤ 0.1 % |"
    echo "| 4 | idle CPU over 60 s, in the tray after a start minimised | ${cpu_minimised} % of one core, main thread woken ${wakes_minimised} times | ≤ 0.1 % |"
    echo "| 5 | memory of all its processes, forecast page shown | $(memory_text "$memory_shown") | ≤ 200 MiB |"
    echo "| 5 | memory of all its processes, 30 s in the tray after the window was shown | $(memory_text "$memory_tray"); baseline $(memory_text "$baseline_memory_tray") | ≤ 50 MiB alone |"
    echo "| 5 | memory of all its processes, 30 s after a start minimised to the tray | $(memory_text "$memory_minimised"); baseline $(memory_text "$baseline_memory_minimised") | ≤ 50 MiB alone |"
    echo "| 5 | memory of all its processes, 30 s in compact mode | $(memory_text "$memory_compact") | ≤ 80 MiB |"
    echo "| 5 | growth over 10,000 deliveries | $(((pss_after - pss_before) / 1024)) MiB | none |"
    echo "| 6 | start to the first paint of the window, by turns with the baseline (9 each) | ${startup_ms} ms vs ${baseline_startup_ms} ms, ratio $(ratio "$startup_ms" "$baseline_startup_ms") | ratio ≤ 0.5 |"
    echo "| 7 | start to the first paint, a station list of 3,000 entries | ${long_list_ms} ms | ≤ 500 ms |"
    echo "| 8 | the page back after a restore from the tray, its helper ended (median of 5) | ${pageback_text} | ≤ 1.2 s |"
    echo "| 9 | meteo-qt (a tray weather program from Debian, PyQt5), 30 s in the tray | $(memory_text "$memory_peer"); idle CPU ${cpu_peer} % of one core | ovzdusak2 ahead in rows 4 and 5 |"
    echo
    echo "For comparison, the page drawn through OpenGL, which this machine emulates in software"
    echo "(\`QT_XCB_GL_INTEGRATION=xcb_glx\`): $((pss_gl / 1024)) MiB PSS, ${cpu_gl} % of one core idle."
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
    echo
    echo "## Official warnings"
    echo
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') with \`bench/warnings_bench.cpp\` on a document in the national service's"
    echo "shape, $(warnings_value parse 2) bytes (every phenomenon in Czech and English over all 206 ORPs), which \`curl\` fetches from"
    echo "\`python3 -m http.server\` on 127.0.0.1. Goal: reading the document takes at most a fifth of fetching it."
    echo
    echo "| What | Measured | Goal |"
    echo "|---|---|---|"
    echo "| the document read, in the program (median of 300) | ${warnings_parse_ms} ms (99th percentile ${warnings_parse_p99_ms} ms) vs \`curl -o\` ${curl_warnings} ms, ratio $(ratio "$warnings_parse_ms" "$curl_warnings") | ratio ≤ 0.2 |"
    echo "| the same in a process of its own, run in turn with \`curl -o\` | ${warnings_process} ms vs ${curl_warnings} ms, ratio ${ratio_warnings_process} | — |"
    echo "| a place's warnings taken from the read document | $(warnings_value place 3) µs | — |"
    echo "| the ORP table read ($(warnings_value table 2) bytes) | $(warnings_value table 3) µs | — |"
    echo "| the ORP of a place, among $(warnings_value lookup 2) | $(warnings_value lookup 3) µs | — |"
    cat "$root/bench/warnings-analysis.md"
} >"$out"
cat "$out"
