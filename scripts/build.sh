#!/usr/bin/env bash
# Configures (once) and builds into build/<type>; usage: build.sh [Release|Debug|Sanitize|Headless|Fuzz] [targets...]
# Headless is Release without the window front-end (no SDL, GL or OpenAL) and without benchmarks.
# Fuzz builds the libFuzzer targets of fuzz/ with clang (headless, no benchmarks).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
type="${1:-Release}"; shift || true
dir="$root/build/$(echo "$type" | tr '[:upper:]' '[:lower:]')"
args=(-G Ninja -DCMAKE_BUILD_TYPE=Release)
case "$type" in
  Debug) args=(-G Ninja -DCMAKE_BUILD_TYPE=Debug) ;;
  Sanitize) args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHELISIM_SANITIZE=ON -DHELISIM_BENCH=OFF) ;;
  Headless) args=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DHELISIM_PLATFORM=OFF -DHELISIM_BENCH=OFF) ;;
  Fuzz) args=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DHELISIM_FUZZ=ON
              -DHELISIM_PLATFORM=OFF -DHELISIM_BENCH=OFF) ;;
esac
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build "$dir" --target "$@"
else
  cmake --build "$dir"
fi
