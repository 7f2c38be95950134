#!/usr/bin/env bash
# Builds the benchmarks and prints this machine's performance figures in one run:
#   1. the whole flight step beside the bare world step of the same bodies, and their ratio,
#      in calm air and in wind, with the telemetry tables off and on, and with the flight
#      recorded (helisim-bench);
#   2. the headless real-time factor: simulated seconds per wall second of helisim-headless
#      flying a scripted minute in the flight scene, telemetry and recording each off and on, the
#      size of the minute's recording, and its peak memory;
#   3. under Xvfb at 1280x720 with llvmpipe on one core (LP_NUM_THREADS=1, taskset): frames per
#      second of the flight scene for each field and helicopter, CPU time per frame split into
#      simulation, rendering and UI, time from process start to the first frame, and the peak
#      resident memory of the simulator in the flight scene (helisim-framebench).
# Usage: scripts/bench.sh [CORE]   (CORE: the core for the single-core figures, default the last)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release helisim-bench helisim-headless helisim-framebench >/dev/null
bin="$root/build/release"
core="${1:-$(( $(nproc) - 1 ))}"

echo "Machine: $(nproc) cores,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2), $(free -g | awk '/Mem:/{print $2}') GiB"
echo "Single-core figures on core $core; load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

echo "== 1. Flight step (scene \"Field\" in a steady hover) and the bare world step"
taskset -c "$core" "$bin/bench/helisim-bench" --benchmark_filter='^(FlightStep|FlightStepLogging|FlightStepSteadyWind|FlightStepGusts|WindModelStep|BareWorldStep|HoverPilotSticks|MotorStep|GyroStep)$' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
echo

echo "== 2. Headless real-time factor: helisim-headless flying a scripted minute (best of 5)"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
script="$root/bench/hover-minute.txt"
for setting in "off off" "on off" "off on"; do
    telemetry=${setting% *}
    record=${setting#* }
    best=""
    for _ in 1 2 3 4 5; do
        rm -rf "$data/Flights"
        start=$(date +%s%N)
        (cd "$data" && taskset -c "$core" "$bin/tools/helisim-headless" --scene Field --seconds 60 --script "$script" \
            --telemetry "$telemetry" --record "$record")
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    awk -v ms="$best" -v t="$telemetry" -v r="$record" \
        'BEGIN { printf "telemetry %-3s recording %-3s  %6d ms for 60 s of flight  real-time factor %7.0f\n", t, r, ms, 60000 / ms }'
done
echo "recording of the minute: $(cat "$data"/Flights/*.flight | wc -c) bytes"
if [ -x /usr/bin/time ]; then
    rss=$( (cd "$data" && /usr/bin/time -f '%M' "$bin/tools/helisim-headless" --scene Field --seconds 60 \
        --script "$script" --telemetry off) 2>&1 | tail -1)
    echo "peak resident memory of helisim-headless in the flight scene: $(( rss / 1024 )) MiB"
fi
echo "in process, from building the scene on (no process start):"
taskset -c "$core" "$bin/bench/helisim-bench" --benchmark_filter='^HeadlessMinute' 2>/dev/null | grep HeadlessMinute
echo

echo "== 3. Window front-end under Xvfb 1280x720, llvmpipe, LP_NUM_THREADS=1, core $core"
LP_NUM_THREADS=1 "$root/scripts/with-display.sh" taskset -c "$core" "$bin/bench/helisim-framebench"
