#!/usr/bin/env bash
# Runs a command with a display: the present one, or a fresh Xvfb at 1280x720.
set -euo pipefail
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
exec xvfb-run -a -s '-screen 0 1280x720x24' "$@"
