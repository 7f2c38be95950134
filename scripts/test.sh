#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (display tests under Xvfb).
# Exits non-zero on any failure.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release
cd "$root/build/release"
ctest --output-on-failure -j "$(nproc)" --timeout 900
