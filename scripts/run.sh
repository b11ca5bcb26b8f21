#!/usr/bin/env bash
# Sets up, builds and starts the stand-in game and the trainer side by side
# under Wine, on the user's display.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. scripts/common.sh

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh needs a graphical display (DISPLAY is not set)" >&2
  exit 1
fi
bash scripts/install-deps.sh || { echo "installing the dependencies failed" >&2; exit 1; }

preset=mingw-i686
if ! native_32bit_works; then
  preset=mingw-x86_64
  echo "This processor cannot execute 32-bit code: running the 64-bit build of the same sources."
fi
cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" || exit 1
build=$root/build/$preset

pids=()
bash cmake/wine-run.sh "$build" "$build/iworldpc.exe" &
pids+=($!)
if [ -f "$build/marrowick.exe" ]; then
  sleep 1
  bash cmake/wine-run.sh "$build" "$build/marrowick.exe" &
  pids+=($!)
fi
wait "${pids[@]}"
