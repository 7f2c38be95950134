#!/bin/sh
# Starts helisim from the desktop's menu as scripts/run.sh does: in its data folder, made when
# missing, where it keeps its settings and logs.
data="${XDG_DATA_HOME:-$HOME/.local/share}/helisim"
mkdir -p "$data" && cd "$data" || exit 1
here="$(dirname "$(readlink -f "$0")")"
exec "$here/../../bin/helisim" "$@"
