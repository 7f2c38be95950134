#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (display tests under Xvfb): first the
# Release build, then the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build/sanitize) with leak checks on. Exits non-zero on any failure.
# usage: test.sh [--release-only]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
sanitize=1
if [ "${1:-}" = "--release-only" ]; then sanitize=0; fi
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release
(cd "$root/build/release" && ctest --output-on-failure -j "$(nproc)" --timeout 900)
if [ $sanitize -eq 1 ]; then
  "$root/scripts/build.sh" Sanitize
  # Third-party leaks only are suppressed, in scripts/lsan.supp.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  (cd "$root/build/sanitize" && ctest --output-on-failure -j "$(nproc)" --timeout 1800)
fi
