#!/usr/bin/env bash
# Runs the 32-bit build's test programs, each once as a whole, under one X
# server and one warm wineserver: inside the emulated PC (guest-tests.sh) a
# Wine start-up costs tens of seconds, so each test is not started on its own
# as ctest would. Needs a machine (or guest) that executes 32-bit code.
# Usage: win32-tests.sh <build dir> <wine folder> <output folder>
#   <build dir>     the mingw-i686 build: the programs
#   <wine folder>   where the 32-bit Wine prefix and the X server's files live
#                   (made here; never the build folder's own wineprefix,
#                   which belongs to the host's own runs)
#   <output folder> gets logs/<program>.log and results: "passed failed",
#                   rewritten after each program, and "done" after them
#                   once every program has run
# MARROWICK_PREFIX_ARCHIVE, when set, names a tar archive of the prefix: the
# prefix is unpacked from it when there is one, and the archive is made
# again when the prefix had to be made or brought up to date. The guest
# keeps its prefix so, in memory while it runs and on the host between runs.
# Prints a line per program (name, result, time). Exits nonzero when a test
# failed or a program could not run.
# MARROWICK_PROGRAM_TIMEOUT (seconds, default 1200) bounds each program.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/common.sh"

usage="usage: win32-tests.sh <build dir> <wine folder> <output folder>"
build=$(cd "${1:?$usage}" && pwd) || exit 2
mkdir -p "${2:?$usage}" "${3:?$usage}" || exit 2
winedir=$(cd "$2" && pwd)
out=$(cd "$3" && pwd)
logs=$out/logs
rm -rf "$logs"
mkdir -p "$logs"
results=$out/results
echo "0 0" >"$results"
per_program=${MARROWICK_PROGRAM_TIMEOUT:-1200}

# The unit tests, the process-memory tests (the second against the stand-in
# game), then the whole program driven through its window. The soak and the
# benchmark are left out: they measure endurance and speed, which emulation
# cannot tell.
programs=(text_tests hotkey_tests trainer_tests trainer_effect_tests runtime_tests skin_tests
          process_memory_tests process_memory_game_tests
          e2e_start_window e2e_effects e2e_locks e2e_flight)

# The gtest filter of each program: all its tests but these. Locks/FastLock
# counts how often the 10 ms locks put a value back within one second of
# real time, a rate emulation does not always reach (4 a second measured in
# the guest, 70 to 99 on the host).
test_filter() {
  case $1 in
    e2e_locks) echo '-Locks/FastLock.*' ;;
    *) echo '*' ;;
  esac
}

seconds_since() {
  awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'
}

# Succeeds when the file is a PE image for the i386 machine (0x14C): the
# point of this run is the 32-bit build, not a 64-bit one by mistake.
is_pe32() {
  local offset signature
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 1
  [ -n "$offset" ] || return 1
  signature=$(od -An -tx1 -j"$offset" -N6 "$1" 2>/dev/null | tr -d ' \n')
  [ "$signature" = 504500004c01 ]
}

for exe in marrowick iworldpc "${programs[@]}"; do
  if ! is_pe32 "$build/$exe.exe"; then
    echo "win32-tests.sh: $build/$exe.exe is missing or not a 32-bit Windows program" >&2
    exit 1
  fi
done

# The prefix, the display and the warm Wine session, as the test launcher
# (cmake/wine-run.sh) makes them, in the Wine folder.
echo win32 >"$winedir/wine-arch"
started=$EPOCHREALTIME
archive=${MARROWICK_PREFIX_ARCHIVE:-}
ready=$winedir/wineprefix/.marrowick-ready
# Large records: each read or write of the archive may cross the emulated
# PC's 9p share, where every request costs a round trip.
if [ -n "$archive" ] && [ -s "$archive" ] && [ ! -e "$ready" ]; then
  rm -rf "$winedir/wineprefix"
  tar -b 2048 -C "$winedir" -xf "$archive" ||
    { echo "win32-tests.sh: cannot unpack $archive" >&2; exit 1; }
fi
before=$(cat "$ready" 2>/dev/null)
bash "$here/wine-prefix.sh" "$winedir" ||
  { echo "creating the 32-bit Wine prefix failed" >&2; exit 1; }
if [ -n "$archive" ] && [ "$(cat "$ready")" != "$before" ]; then
  tar -b 2048 -C "$winedir" -cf "$archive.new" wineprefix && mv "$archive.new" "$archive" ||
    echo "win32-tests.sh: could not keep the prefix in $archive" >&2
fi
echo "32-bit Wine prefix ready: $(seconds_since "$started") s"
started=$EPOCHREALTIME
trap 'exec 7>&-; end_wine_session "$winedir"' EXIT
wine_environment "$winedir"
use_build_display "$winedir" || exit 1
"$WINESERVER" -p </dev/null >/dev/null 2>&1
"$WINE_LOADER" cmd /c exit </dev/null >/dev/null 2>&1
# Wine closes its desktop a second after the last Windows program ends, and
# the next program must start it again, which under emulation costs seconds.
# A program that waits for a line on a pipe this script holds open keeps the
# desktop for the whole run; it ends when the pipe closes.
keeper=$(mktemp -u)
mkfifo "$keeper"
"$WINE_LOADER" cmd /c "set /p line=" <"$keeper" >/dev/null 2>&1 &
exec 7>"$keeper"
rm -f "$keeper"
# The desktop the throw-away run started may be closing as the keeper
# starts: ask for it until it stays.
for attempt in 1 2 3; do
  start_wine_desktop "$winedir"
  sleep 2
  [ "$(wine_desktop_display)" = "$DISPLAY" ] && break
done
if [ "$(wine_desktop_display)" != "$DISPLAY" ]; then
  echo "win32-tests.sh: Wine's desktop did not start" >&2
  exit 1
fi
echo "Wine started (wineserver, desktop on $DISPLAY): $(seconds_since "$started") s"

passed=0
failed=0
for name in "${programs[@]}"; do
  log=$logs/$name.log
  started=$EPOCHREALTIME
  # Output to a file, not a pipe: a program that leaves a child running
  # cannot hold the run up.
  timeout -k 10 "$per_program" "$WINE_LOADER" "$build/$name.exe" --gtest_brief=1 \
    --gtest_filter="$(test_filter "$name")" \
    </dev/null >"$log" 2>&1
  status=$?
  took=$(seconds_since "$started")
  tr -d '\r' <"$log" | grep -v '^Running main() from'

  # gtest's closing line "[  PASSED  ] N tests.", and a line
  # "[  FAILED  ] Suite.Name (N ms)" as each failed test ends (the brief
  # output has no list of failures at the end).
  p=$(tr -d '\r' <"$log" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\.$/\1/p' | tail -n1)
  f=$(tr -d '\r' <"$log" | grep -c '^\[  FAILED  \] .* ([0-9]* ms)$')
  ran=$(tr -d '\r' <"$log" | grep -c '^\[==========\] .* ran\.')
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    result="stopped after $per_program s, $f failed"
    failed=$((failed + f + 1))
  elif [ "$ran" -eq 0 ] || [ -z "$p" ]; then
    result="did not finish (exit $status), $f failed"
    failed=$((failed + f + 1))
  else
    result="$p passed, $f failed"
    passed=$((passed + p))
    failed=$((failed + f))
    # A program that ends badly although no test failed counts as one
    # failure more.
    if [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; then
      result="$result, exit $status"
      failed=$((failed + 1))
    fi
  fi
  printf '%-28s %-34s %7s s\n' "$name" "$result" "$took"
  echo "$passed $failed" >"$results"
done

echo "$passed $failed done" >"$results"
[ "$failed" -eq 0 ]
