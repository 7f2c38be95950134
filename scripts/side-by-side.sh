#!/usr/bin/env bash
# The real simulator in its flight scene beside CRRCSim's helicopter model (Debian's crrcsim), on
# the display in DISPLAY (scripts/bench.sh runs it on a fresh Xvfb at 1280x720): both windows
# 1280x720, llvmpipe with one thread (LP_NUM_THREADS=1), both on one core. For each program and
# each of helisim's fields it prints frames per second, CPU time per frame (the process's user
# and system time from /proc/<pid>/stat over a window of seconds, divided by the frames Mesa's
# GALLIUM_HUD counted in it) and the peak resident memory (VmHWM), then helisim's CPU time per
# frame as a share of CRRCSim's. helisim paces itself to 60 frames a second and CRRCSim runs
# unpaced, so CPU time per frame is the figure to compare. CRRCSim runs with its sound off; helisim
# field 1 runs once more without sound (OpenAL finds no device), the same conditions.
# With `full-screen` last, only helisim runs, its window made as large as the display once its
# flight scene shows: on a display of 1920x1080, its frames per second at that size.
# Usage: scripts/side-by-side.sh CORE HELISIM [SECONDS] [full-screen]
set -euo pipefail
core="$1"
helisim="$2"
window="${3:-10}"        # s measured
full_screen="${4:-}"
warmup=4                 # s after the flight scene shows before measuring
crrcsim=/usr/games/crrcsim
model=/usr/share/games/crrcsim/models/heli.xml
tick="$(getconf CLK_TCK)"
scratch="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    rm -rf "$scratch"
}
trap cleanup EXIT

export LP_NUM_THREADS=1 ALSOFT_DRIVERS=null GALLIUM_HUD=fps GALLIUM_HUD_PERIOD=1

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure PID HUD_DIR NAME: prints the figures of one program after its warm-up.
measure() {
    local pid="$1" hud="$2" name="$3"
    sleep "$warmup"
    local lines0 ticks0 ticks1
    lines0=$(wc -l < "$hud/fps" 2>/dev/null || echo 0)
    ticks0=$(cpu_ticks "$pid")
    sleep "$window"
    ticks1=$(cpu_ticks "$pid")
    local hwm
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    # Each HUD line is the frames of one second; those written in the window are its frames.
    tail -n +"$((lines0 + 1))" "$hud/fps" | awk -v t0="$ticks0" -v t1="$ticks1" -v tick="$tick" \
        -v hwm="$hwm" -v name="$name" -v window="$window" '
        { frames += $1; n++ }
        END {
            if (n == 0 || frames == 0) { printf "%-28s no frames counted\n", name; exit }
            ms = (t1 - t0) / tick * 1000 / frames
            printf "%-28s %6.1f fps  %6.2f ms CPU a frame  peak RSS %4d MiB\n", name, frames / n, ms, hwm / 1024
            printf "%s %.4f %d\n", name, ms, hwm > "/dev/stderr"
        }' 2>>"$scratch/figures"
}

# CRRCSim: does not quit on SIGTERM, and about one start in ten fails: retried.
run_crrcsim() {
    local home="$scratch/crrcsim" hud="$scratch/crrcsim-hud"
    mkdir -p "$home" "$hud"
    cat > "$scratch/crrcsim.xml" <<'EOF'
<?xml version="1.0" ?>
<crrcsimConfig version="2">
  <video enabled="1" color_depth="24" multisamples="0" fps="1000">
    <fullscreen fUse="0" />
    <resolution>
      <window x="1280" y="720" />
    </resolution>
  </video>
</crrcsimConfig>
EOF
    local attempt pid
    for attempt in 1 2 3 4 5; do
        rm -f "$hud/fps"
        HOME="$home" GALLIUM_HUD_DUMP_DIR="$hud" taskset -c "$core" "$crrcsim" -g "$scratch/crrcsim.xml" -s off \
            -i KEYBOARD "$model" >"$scratch/crrcsim.log" 2>&1 &
        pid=$!
        pids+=("$pid")
        if timeout 20 xdotool search --sync --pid "$pid" >/dev/null 2>&1 && sleep 2 && kill -0 "$pid" 2>/dev/null; then
            measure "$pid" "$hud" "CRRCSim heli.xml"
            kill -9 "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            return 0
        fi
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    echo "CRRCSim did not start (see $model, crrcsim -h)"
    return 1
}

# helisim: a scratch data folder (its working directory) holding the field and helicopter choice; the main menu's "Fly"
# button is clicked (centre of the 1280x720 window, 205 px above its middle), and the flight
# scene shows once its telemetry table exists.
# run_helisim FIELD [no-sound]: with no-sound, OpenAL finds no device (as CRRCSim runs, sound off).
run_helisim() {
    local field="$1" quiet="${2:-}" home="$scratch/helisim-$1${2:-}" hud="$scratch/helisim-$1${2:-}-hud"
    local data="$home/data"  # the simulator's data folder is its working directory
    mkdir -p "$data/settings" "$hud"
    local one=True two=False
    if [ "$field" = 2 ]; then one=False two=True; fi
    printf 'field_1=%s\nfield_2=%s\nGoblin380=False\nLogo600=True\nheliName=Logo600\n' "$one" "$two" \
        > "$data/settings/Field.txt"
    local drivers="$ALSOFT_DRIVERS"
    [ "$quiet" = no-sound ] && drivers=no-such-device
    (cd "$data" && HOME="$home" XDG_RUNTIME_DIR="$home" GALLIUM_HUD_DUMP_DIR="$hud" ALSOFT_DRIVERS="$drivers" \
        exec taskset -c "$core" "$helisim" >"$scratch/helisim-$field$quiet.log" 2>&1) &
    local pid=$!
    pids+=("$pid")
    local win
    win=$(timeout 20 xdotool search --sync --pid "$pid" 2>/dev/null | head -1) || true
    if [ -z "$win" ]; then
        echo "helisim did not open its window"
        return 1
    fi
    local tries
    for tries in $(seq 1 20); do
        [ -f "$data/Logs/heliLogger.txt" ] && break
        sleep 0.5
        xdotool mousemove --window "$win" 640 155 click 1 >/dev/null 2>&1 || true
    done
    if [ ! -f "$data/Logs/heliLogger.txt" ]; then
        echo "helisim did not reach the flight scene"
        return 1
    fi
    local name="helisim field $field"
    [ "$quiet" = no-sound ] && name="helisim field $field no sound"
    if [ "$full_screen" = full-screen ]; then
        local size
        size=$(xdotool getdisplaygeometry | tr ' ' x)
        xdotool windowmove "$win" 0 0 windowsize "$win" ${size/x/ } >/dev/null 2>&1 || true
        name="helisim field $field at $size"
    fi
    measure "$pid" "$hud" "$name"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

: > "$scratch/figures"
if [ "$full_screen" = full-screen ]; then
    run_helisim 1
    run_helisim 2
    exit 0
fi
run_crrcsim
run_helisim 1
run_helisim 2
run_helisim 1 no-sound
awk '
    $1 == "CRRCSim" { crr = $3; crrmem = $4; next }
    $4 == "no" { quietms = $6; quietmem = $7; next }
    { ms[$3] = $4; mem[$3] = $5 }
    END {
        if (crr == "") exit
        for (f = 1; f <= 2; f++)
            if (f in ms)
                printf "helisim field %d beside CRRCSim: CPU time a frame %.2f of its, peak RSS %.2f of its\n",
                    f, ms[f] / crr, mem[f] / crrmem
        if (quietmem != "")
            printf "helisim field 1 without sound beside CRRCSim (its sound off): CPU time a frame %.2f of its, peak RSS %.2f of its\n",
                quietms / crr, quietmem / crrmem
    }' "$scratch/figures"
