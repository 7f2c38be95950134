#!/usr/bin/env bash
# Builds the benchmarks and prints this machine's performance figures in one run:
#   1. the whole flight step beside the bare world step of the same bodies, and their ratio,
#      in calm air and in wind, with the telemetry tables off and on, and with the flight
#      recorded (helisim-bench);
#   2. the headless real-time factor: simulated seconds per wall second of helisim-headless
#      flying the scripted flight for 10 minutes in the flight scene, telemetry and recording
#      each off and on, the size of the flight's recording, and its peak memory;
#   3. under Xvfb at 1280x720 with llvmpipe on one core (LP_NUM_THREADS=1, taskset): frames per
#      second of the flight scene for each field and helicopter, CPU time per frame split into
#      simulation, rendering and UI, time from process start to the first frame, and the peak
#      resident memory of the simulator in the flight scene (helisim-framebench);
#   4. the real helisim in its flight scene on each field beside CRRCSim's helicopter model, on
#      one Xvfb at 1280x720, llvmpipe with one thread, one core: frames per second, CPU time per
#      frame, peak resident memory, and helisim's shares of CRRCSim's (scripts/side-by-side.sh);
#   5. the real helisim's frames per second at 1920x1080 on one core (its window as large as a
#      1920x1080 Xvfb);
#   6. the "Replays" list of 5000 flights opened and left (helisim-bench);
#   7. instructions per flight step and per bare world step (scripts/instructions.sh, callgrind),
#      steady where the timings of section 1 move with the machine's load;
# and last, every figure of the performance table beside its goal.
# Usage: scripts/bench.sh [CORE]   (CORE: the core for the single-core figures, default the one
# least busy over a second)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release helisim helisim-bench helisim-headless helisim-framebench >/dev/null
if ! command -v xdotool >/dev/null || [ ! -x /usr/games/crrcsim ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends crrcsim xdotool >/dev/null
fi
bin="$root/build/release"
# The core least busy over a second, unless one is given: others' pinned work would share it.
# Core 0, which takes most interrupts, only on a machine of one core.
idlest_core() {
    local before after
    before="$(grep '^cpu[0-9]' /proc/stat)"
    sleep 1
    after="$(grep '^cpu[0-9]' /proc/stat)"
    paste <(echo "$before") <(echo "$after") | awk -v cores="$(nproc)" '{
        n = (NF - 2) / 2; busy0 = $2 + $3 + $4 + $7 + $8; busy1 = $(n + 3) + $(n + 4) + $(n + 5) + $(n + 8) + $(n + 9)
        sub("cpu", "", $1); if ($1 == 0 && cores > 1) next
        if (best == "" || busy1 - busy0 < least) { least = busy1 - busy0; best = $1 } }
        END { print best == "" ? 0 : best }'
}
core="${1:-$(idlest_core)}"

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
script="$root/bench/hover-minute.txt"
script_name="bench/hover-minute.txt"
out="$data/figures.txt"  # every section's output, for the table at the end
plain() { sed 's/\x1b\[[0-9;]*m//g' | tee -a "$out"; }

echo "Machine: $(nproc) cores,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2), $(free -g | awk '/Mem:/{print $2}') GiB"
echo "Single-core figures on core $core; load average now: $(cut -d' ' -f1-3 /proc/loadavg)"
echo

echo "== 1. Flight step (scene \"Field\" in a steady hover) and the bare world step"
# ScaleFlightStep: the Scale flight model's step, where the build has it.
taskset -c "$core" "$bin/bench/helisim-bench" --benchmark_filter='^(FlightStep|FlightStepLogging|ScaleFlightStep|FlightStepSteadyWind|FlightStepGusts|WindModelStep|BareWorldStep|HoverPilotSticks|MotorStep|GyroStep)$' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true | plain
echo

flight_seconds=600
echo "== 2. Headless real-time factor: helisim-headless flying $flight_seconds s (best of 3): $script_name, and on the skids at full head speed (bench/skids-minute.txt)"
for setting in "hover off off" "hover on off" "skids off on" "hover off on"; do
    read -r flight telemetry record <<<"$setting"
    flown="$script"
    [ "$flight" = skids ] && flown="$root/bench/skids-minute.txt"
    best=""
    for _ in 1 2 3; do
        rm -rf "$data/Flights"
        start=$(date +%s%N)
        (cd "$data" && taskset -c "$core" "$bin/tools/helisim-headless" --scene Field --seconds "$flight_seconds" \
            --script "$flown" --telemetry "$telemetry" --record "$record")
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    awk -v ms="$best" -v f="$flight" -v t="$telemetry" -v r="$record" -v s="$flight_seconds" \
        'BEGIN { printf "%-5s telemetry %-3s recording %-3s  %6d ms for %d s of flight  real-time factor %7.0f\n", f, t, r, ms, s, s * 1000 / ms }' | plain
done
# The Scale model's flight, where the build has it: the "Physics" settings file this names.
if [ -f "$root/bench/scale-physics.txt" ]; then
    best=""
    for _ in 1 2 3; do
        rm -rf "$data/Flights"
        mkdir -p "$data/settings" && cp "$root/bench/scale-physics.txt" "$data/settings/Physics.txt"
        start=$(date +%s%N)
        (cd "$data" && taskset -c "$core" "$bin/tools/helisim-headless" --scene Field --seconds "$flight_seconds" \
            --script "$script" --telemetry off --record on)
        end=$(date +%s%N)
        ms=$(( (end - start) / 1000000 ))
        if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    done
    rm -f "$data/settings/Physics.txt"
    awk -v ms="$best" -v s="$flight_seconds" \
        'BEGIN { printf "scale telemetry off recording on   %6d ms for %d s of flight  real-time factor %7.0f\n", ms, s, s * 1000 / ms }' | plain
fi
echo "recording of the flight: $(cat "$data"/Flights/*.flight | wc -c) bytes"
if [ -x /usr/bin/time ]; then
    rss=$( (cd "$data" && /usr/bin/time -f '%M' "$bin/tools/helisim-headless" --scene Field --seconds "$flight_seconds" \
        --script "$script" --telemetry off) 2>&1 | tail -1)
    echo "peak resident memory of helisim-headless in the flight scene: $(( rss / 1024 )) MiB"
fi
echo "in process, from building the scene on (no process start):"
taskset -c "$core" "$bin/bench/helisim-bench" --benchmark_filter='^HeadlessMinute' 2>/dev/null | grep HeadlessMinute
echo

echo "== 3. Window front-end under Xvfb 1280x720, llvmpipe, LP_NUM_THREADS=1, core $core"
LP_NUM_THREADS=1 "$root/scripts/with-display.sh" taskset -c "$core" "$bin/bench/helisim-framebench"
echo

echo "== 4. The real helisim in its flight scene beside CRRCSim's heli.xml: Xvfb 1280x720, LP_NUM_THREADS=1, core $core"
"$root/scripts/with-display.sh" "$root/scripts/side-by-side.sh" "$core" "$bin/helisim" | plain
echo

echo "== 5. The real helisim in its flight scene at 1920x1080: Xvfb 1920x1080, LP_NUM_THREADS=1, core $core"
xvfb-run -a -s '-screen 0 1920x1080x24' "$root/scripts/side-by-side.sh" "$core" "$bin/helisim" 10 full-screen | plain
echo

echo "== 6. The \"Replays\" list of 5000 flights, opened from the main menu and left (to the end of the next screen's frame)"
taskset -c "$core" "$bin/bench/helisim-bench" --benchmark_filter='^ReplaysList' 2>/dev/null | grep ReplaysList | plain
echo

echo "== 7. Instructions per step (callgrind, steady hover, 2000 steps each)"
"$root/scripts/instructions.sh" 2000 off | plain
echo

echo "== The performance table: each figure of this run beside its goal"
awk '
    function show(name, now, goal, met) { printf "%-58s %-22s %-16s %s\n", name, now, goal, met }
    function num(x) { return x + 0 }
    /^flight step \/ bare world step / { step = $7 }
    /^Scale flight step \/ bare world step / { scale = $8 }
    /^ratio / { counted = $2 }
    /^hover +telemetry off recording on / { hover = $NF }
    /^skids +telemetry off recording on / { skids = $NF }
    /^scale +telemetry off recording on / { scaleHover = $NF }
    /^helisim field [12] beside CRRCSim/ { share[$3] = $10; rss[$3] = $15 }
    /^helisim field [12] at 1920x1080/ { fps[$3] = $6 }
    /^helisim field 1 without sound beside CRRCSim/ { quietShare = $(NF - 7); quietRss = $(NF - 2) }
    /^ReplaysListOpen/ { open = $2; openUnit = $3 }
    /^ReplaysListLeave/ { leave = $2; leaveUnit = $3 }
    END {
        printf "%-58s %-22s %-16s %s\n", "Figure", "now", "goal", ""
        for (f = 1; f <= 2; f++)
            show("CPU per frame / CRRCSim heli.xml, 1280x720, field " f, share[f] == "" ? "-" : share[f],
                 "<= 0.33", share[f] == "" ? "" : (num(share[f]) <= 0.33 ? "met" : "missed"))
        show("same, field 1, helisim without sound as CRRCSim runs", quietShare == "" ? "-" : quietShare,
             "<= 0.33", quietShare == "" ? "" : (num(quietShare) <= 0.33 ? "met" : "missed"))
        show("frames per second at 1920x1080, one core, field 1 / 2", fps[1] " / " fps[2], "60 / 60",
             fps[1] == "" ? "" : (num(fps[1]) >= 59.5 && num(fps[2]) >= 59.5 ? "met" : "missed"))
        peak = num(rss[1]) > num(rss[2]) ? rss[1] : rss[2]
        show("peak RSS in flight / CRRCSim (higher field)", peak == "" ? "-" : peak, "<= 1.0",
             peak == "" ? "" : (num(peak) <= 1.0 ? "met" : "missed"))
        show("same, helisim without sound as CRRCSim runs (field 1)", quietRss == "" ? "-" : quietRss, "<= 1.0",
             quietRss == "" ? "" : (num(quietRss) <= 1.0 ? "met" : "missed"))
        show("flight step / bare world step (CPU medians)", step, "<= 1.25", num(step) <= 1.25 ? "met" : "missed")
        show("same, by instructions (callgrind)", counted, "<= 1.25", num(counted) <= 1.25 ? "met" : "missed")
        show("Scale model: flight step / bare world step", scale == "" ? "not in this build" : scale, "", "")
        show("headless, recording on: hover / on the skids, sim s per s", hover " / " skids, ">= 2500 / 2000",
             num(hover) >= 2500 && num(skids) >= 2000 ? "met" : "missed")
        show("headless, recording on: Scale model hover, sim s per s", scaleHover == "" ? "not in this build" : scaleHover,
             ">= 2500", scaleHover == "" ? "" : (num(scaleHover) >= 2500 ? "met" : "missed"))
        show("Replays list of 5000 flights: open / leave", open " " openUnit " / " leave " " leaveUnit, "<= 300 ms",
             (openUnit == "ms" && leaveUnit == "ms" && num(open) <= 300 && num(leave) <= 300) ? "met" : "missed")
    }' "$out"
