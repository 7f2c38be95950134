#!/usr/bin/env bash
# Runs a command with a display: the present one, or a fresh Xvfb at 1280x720.
set -euo pipefail
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# A program built with AddressSanitizer keeps Mesa's software GL driver loaded until it ends:
# the driver's globals hold heap blocks, and once the driver is unloaded LeakSanitizer reports
# them from an unknown module, where no suppression can name them.
command=("$@")
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -f "$1" ] && [ -f "$driver" ]; then
  asan="$(ldd "$1" 2>/dev/null | awk '/libasan\.so/ && !found {print $3; found = 1}' || true)"
  if [ -n "$asan" ]; then
    command=(env "LD_PRELOAD=$asan:$driver${LD_PRELOAD:+:$LD_PRELOAD}" "$@")
  fi
fi
if [ -n "${DISPLAY:-}" ]; then exec "${command[@]}"; fi
exec xvfb-run -a -s '-screen 0 1280x720x24' "${command[@]}"
