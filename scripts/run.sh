#!/usr/bin/env bash
# Installs what is missing, builds and starts the simulator. Settings and logs live in the
# data folder ~/.local/share/helisim (the simulator's working directory).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" Release
data="${XDG_DATA_HOME:-$HOME/.local/share}/helisim"
mkdir -p "$data"
cd "$data"
if [ -x "$root/build/release/helisim" ]; then
  exec "$root/build/release/helisim" "$@"
else
  exec "$root/build/release/tools/helisim-headless" --scene Field --seconds 10 --log "$@"
fi
