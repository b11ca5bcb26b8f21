#!/usr/bin/env bash
# Runs the 32-bit build's test programs inside the emulated PC: for machines
# whose processor executes no 32-bit code, where the test command otherwise
# runs only the 64-bit build. The guest's 32-bit Wine prefix is made once and
# kept as <build>/guest/wineprefix.tar, apart from the build folder's own
# prefix; while the guest runs it lives in the guest's memory (/run), where Wine
# starts programs twice as fast as from the 9p share. The programs' logs are
# left in <build>/guest/logs.
# Ends with the guest's total time and one line "guest: N passed, N failed";
# a program that could not run, or a guest that did not finish, counts as a
# failure. Exits nonzero when anything failed.
# Usage: guest-tests.sh [<mingw-i686 build dir>]
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)

build=$(cd "${1:-$root/build/mingw-i686}" && pwd) || exit 2
guest=$build/guest
started=$EPOCHREALTIME

bash "$here/guest-image.sh" "$build" || { echo "making the guest's kernel and initramfs failed" >&2; exit 1; }
rm -f "$guest/results"
mkdir -p "$guest/artifacts"

# Under emulation whole test programs run 2 to 12 times slower than on the
# host, and starting a Windows program about 30 times: the test drivers
# stretch their waits by this factor. MARROWICK_ARTIFACTS names a folder
# for screenshots that outlives the guest.
cd "$root" || exit 2
bash "$here/guest-run.sh" "$build" \
  MARROWICK_WAIT_FACTOR="${MARROWICK_WAIT_FACTOR:-8}" \
  MARROWICK_ARTIFACTS="$guest/artifacts" \
  MARROWICK_PROGRAM_TIMEOUT="${MARROWICK_PROGRAM_TIMEOUT:-1200}" \
  MARROWICK_PREFIX_ARCHIVE="$guest/wineprefix.tar" \
  bash scripts/win32-tests.sh "$build" /run/marrowick-wine "$guest"
status=$?

passed=0
failed=0
complete=
[ -f "$guest/results" ] && read -r passed failed complete <"$guest/results"
if [ "$complete" != done ]; then
  echo "guest: the test programs did not all run; counted as one failure more" >&2
  failed=$((${failed:-0} + 1))
fi
awk -v a="$started" -v b="$EPOCHREALTIME" \
  'BEGIN { printf "guest: total %.0f s for the 32-bit build in the emulated PC\n", b - a }'
echo "guest: ${passed:-0} passed, ${failed:-0} failed"
[ "$status" -eq 0 ] && [ "${failed:-0}" -eq 0 ]
