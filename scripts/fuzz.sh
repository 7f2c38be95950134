#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for a bounded time; usage: fuzz.sh [seconds per target, default 60] [targets...]
# Seeds come from fuzz/corpus/<target>/ (rewritten first with the program's own writers); new
# inputs and any crashing input are kept in build/fuzz/work/. Exits non-zero if a target failed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"; shift || true
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Fuzz fuzzers
bin="$root/build/fuzz/fuzz"
"$bin/fuzz-corpus" "$root/fuzz/corpus"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$bin"/fuzz_*; do targets+=("${f##*/fuzz_}"); done
fi
work="$root/build/fuzz/work"
# The targets' data folders: memory-backed where there is one, so the writers' syncs cost nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
failed=0
summary=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  log="$work/$t.log"
  echo "== fuzz_$t for ${seconds} s"
  status=ok
  if ! "$bin/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/$t-" "$work/$t" "$root/fuzz/corpus/$t" >"$log" 2>&1; then
    status=FAILED
    failed=1
    tail -n 40 "$log"
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  corpus=$(find "$work/$t" -type f | wc -l)
  summary+=("$(printf '%-12s %-7s %12s runs  %6s inputs in the work corpus' "$t" "$status" "$runs" "$corpus")")
done
echo "== summary (${seconds} s per target)"
printf '%s\n' "${summary[@]}"
exit $failed
