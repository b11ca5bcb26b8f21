#!/usr/bin/env bash
# Sets up, builds and runs every test. The product is the 32-bit build
# (preset mingw-i686), always built; the tests run on it when this machine
# can execute 32-bit code. Otherwise they run on the 64-bit build of the same
# sources, and then the 32-bit build's test programs run in an emulated PC
# (scripts/guest-tests.sh). MARROWICK_GUEST=1 takes that second way on any
# machine (to work on it); MARROWICK_GUEST=0 leaves the emulated PC out.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
. scripts/common.sh

bash scripts/install-deps.sh || { echo "installing the dependencies failed" >&2; exit 1; }

build_preset() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1"
}

build_preset mingw-i686 || { echo "building mingw-i686 failed" >&2; exit 1; }

# 32-bit Wine needs the processor to run 32-bit code; try it for real.
preset=mingw-x86_64
guest=0
guest_part_wanted && guest=1
if [ "${MARROWICK_GUEST:-}" = 1 ]; then
  echo "MARROWICK_GUEST=1: the tests run on the 64-bit build here, and the 32-bit build's in the emulated PC."
elif native_32bit_works && timeout 180 bash cmake/wine-run.sh build/mingw-i686 cmd /c exit \
     </dev/null >/dev/null 2>&1; then
  preset=mingw-i686
else
  echo "This processor cannot execute 32-bit code: the tests run on the 64-bit build of the same sources (preset mingw-x86_64)."
fi
if [ "$preset" = mingw-x86_64 ]; then
  end_wine_session "$root/build/mingw-i686"
  build_preset mingw-x86_64 || { echo "building mingw-x86_64 failed" >&2; exit 1; }
fi

build=$root/build/$preset
export MARROWICK_ARTIFACTS=$build/artifacts
mkdir -p "$MARROWICK_ARTIFACTS"

# Without a display, the tests share the build folder's own X server, which
# the launcher starts with the first test; it and the folder's Wine session
# end with this script.
trap 'end_wine_session "$build"' EXIT
bash scripts/wine-prefix.sh "$build" || { echo "creating the Wine prefix failed" >&2; exit 1; }

ctest --preset "$preset"
status=$?
[ "$guest" = 1 ] || exit "$status"

# The 32-bit build, in the emulated PC: the host's Wine session has no more
# to do, and its processes would only take the emulator's processor time.
end_wine_session "$build"
echo "The 32-bit build's test programs run in an emulated PC (software emulation, tens of minutes)."
bash scripts/guest-tests.sh build/mingw-i686 || status=1
exit "$status"
