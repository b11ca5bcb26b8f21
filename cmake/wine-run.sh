#!/usr/bin/env bash
# Runs a Windows program of a build folder under Wine with that folder's own
# prefix: ctest's launcher for every test program, and the run command's.
# Without a display the program gets the build folder's own X server, which
# every test of the folder shares, as it shares one wineserver.
# Usage: wine-run.sh <build dir> <program> [args...]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../scripts/common.sh"

[ $# -ge 2 ] || { echo "usage: wine-run.sh <build dir> <program> [args...]" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 1
shift
bash "$here/../scripts/wine-prefix.sh" "$build" || exit 1
wine_environment "$build"
[ -n "${DISPLAY:-}" ] || use_build_display "$build" || exit 1
start_wine_desktop "$build"
exec "$WINE_LOADER" "$@"
