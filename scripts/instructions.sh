#!/usr/bin/env bash
# Instructions per flight step and per bare world step of the same bodies (helisim-stepcount
# under callgrind), and their ratio: steady whatever else the machine runs, unlike timings.
# Usage: scripts/instructions.sh [STEPS] [on|off]   (telemetry, default off)
# With HELISIM_CALLGRIND_OUT=FILE the callgrind profile is kept there (callgrind_annotate FILE).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
steps="${1:-2000}"
telemetry="${2:-off}"
command -v valgrind >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends valgrind >/dev/null
"$root/scripts/build.sh" Release helisim-stepcount >/dev/null
out="${HELISIM_CALLGRIND_OUT:-$(mktemp)}"
valgrind --tool=callgrind --collect-atstart=no --toggle-collect=helisim_flight_steps \
    --toggle-collect=helisim_bare_steps --callgrind-out-file="$out" \
    "$root/build/release/bench/helisim-stepcount" --steps "$steps" --telemetry "$telemetry" 2>/dev/null
callgrind_annotate --inclusive=yes --threshold=100 "$out" 2>/dev/null | tr -d ',' | awk -v steps="$steps" '
    /:helisim_flight_steps / { flight = $1 }
    /:helisim_bare_steps /   { bare = $1 }
    END {
        printf "flight step      %8.0f instructions\n", flight / steps
        printf "bare world step  %8.0f instructions\n", bare / steps
        if (bare > 0) printf "ratio            %8.3f\n", flight / bare
    }'
[ -n "${HELISIM_CALLGRIND_OUT:-}" ] || rm -f "$out"
