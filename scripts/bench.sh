#!/usr/bin/env bash
# The benchmark command: builds marrowick_bench and runs it under Wine with a
# display. It prints what one lock tick costs against the bare system calls
# the tick must make, and the trainer's CPU share with every lock on.
# Runs on the 32-bit build where this machine can execute 32-bit code, and on
# the 64-bit build of the same sources where it cannot, as the test command does.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/scripts/common.sh"
cd "$root"

bash scripts/install-deps.sh

build_bench() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" --target marrowick_bench marrowick iworldpc
}

# As the test command decides: 32-bit Wine needs the processor to run 32-bit
# code; try it for real.
preset=mingw-x86_64
if native_32bit_works; then
  build_bench mingw-i686
  if timeout 180 bash cmake/wine-run.sh build/mingw-i686 cmd /c exit </dev/null >/dev/null 2>&1; then
    preset=mingw-i686
  fi
fi
if [ "$preset" = mingw-x86_64 ]; then
  end_wine_session "$root/build/mingw-i686"
  echo "The benchmark runs on the 64-bit build of the same sources: this processor cannot execute 32-bit code."
  build_bench mingw-x86_64
fi
build=$root/build/$preset

trap 'end_wine_session "$build"' EXIT

bash cmake/wine-run.sh "$build" "$build/marrowick_bench.exe"
