# Shell helpers shared by the project's scripts (sourced, not run).

# Succeeds when this machine can execute 32-bit x86 code natively; the 32-bit
# Wine loader needs it.
native_32bit_works() {
  [ -x /lib/ld-linux.so.2 ] && timeout 10 /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

# Whether the test command runs the 32-bit build's tests in the emulated PC:
# where the processor runs no 32-bit code, unless MARROWICK_GUEST=0; and
# anywhere with MARROWICK_GUEST=1.
guest_part_wanted() {
  [ "${MARROWICK_GUEST:-}" = 1 ] || { [ "${MARROWICK_GUEST:-}" != 0 ] && ! native_32bit_works; }
}

# Starts an X server on a free display, in a session of its own (so that a
# test that ctest stops for its time limit cannot take it down), and points
# DISPLAY at it. Sets XVFB_PID.
start_xvfb() {
  local n
  for n in $(seq 100 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 </dev/null 8>&- 9>&- &
    XVFB_PID=$!
    local waited=0
    while [ $waited -lt 100 ]; do
      if [ -S "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
      waited=$((waited + 1))
    done
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  done
  echo "could not start Xvfb" >&2
  return 1
}

# The X server of a build folder: one Xvfb, started by the first program that
# needs a display and none is set, and shared by every later one while it
# runs, as the folder's wineserver is. Its display and process id are kept in
# <build>/xvfb.display and <build>/xvfb.pid. Points DISPLAY at it.
build_display_alive() {
  local build=$1 pid display
  pid=$(cat "$build/xvfb.pid" 2>/dev/null) || return 1
  display=$(cat "$build/xvfb.display" 2>/dev/null) || return 1
  [ -n "$pid" ] && [ -n "$display" ] || return 1
  tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q "^Xvfb $display " || return 1
  [ -S "/tmp/.X11-unix/X${display#:}" ]
}

use_build_display() {
  local build=$1
  if ! build_display_alive "$build"; then
    (
      flock 8
      build_display_alive "$build" && exit 0
      start_xvfb || exit 1
      echo "$DISPLAY" >"$build/xvfb.display"
      echo "$XVFB_PID" >"$build/xvfb.pid"
    ) 8>"$build/xvfb.lock" || return 1
  fi
  DISPLAY=$(cat "$build/xvfb.display")
  export DISPLAY
}

stop_build_display() {
  local build=$1 pid
  build_display_alive "$build" || return 0
  pid=$(cat "$build/xvfb.pid")
  kill "$pid" 2>/dev/null
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 50 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  rm -f "$build/xvfb.pid" "$build/xvfb.display"
}

# The Wine environment of a build folder: its own prefix, quiet, offline.
# Sets WINE_LOADER to the loader matching the folder's wine-arch.
wine_environment() {
  local build=$1 arch
  arch=$(tr -d '[:space:]' <"$build/wine-arch" 2>/dev/null || true)
  [ -n "$arch" ] || arch=win32
  export WINEARCH=$arch
  export WINEPREFIX=$build/wineprefix
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
  if [ "$arch" = win64 ]; then
    WINE_LOADER=/usr/lib/wine/wine64
  else
    WINE_LOADER=/usr/lib/wine/wine
  fi
  WINESERVER=/usr/lib/wine/wineserver
}

# Whether process $1 was started with WINEPREFIX set to the current one.
in_wine_prefix() {
  tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX"
}

# Start time of process $1, in clock ticks since boot.
process_start() {
  sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20
}

# Prints the display of the desktop process (explorer.exe /desktop) that
# belongs to the running wineserver of the current WINEPREFIX; fails when
# there is none. A desktop left over from an earlier server is not it.
wine_desktop_display() {
  local server="" p since display
  for p in $(pgrep '^wineserver'); do
    in_wine_prefix "$p" && server=$p && break
  done
  [ -n "$server" ] || return 1
  since=$(process_start "$server")
  for p in $(pgrep -f 'explorer.exe /desktop'); do
    in_wine_prefix "$p" || continue
    [ "$(process_start "$p")" -ge "$since" ] 2>/dev/null || continue
    # The desktop ends a little after the last program of the session; one
    # that is ending shows no environment any more and is not counted.
    display=$(tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -m1 '^DISPLAY=' | cut -d= -f2-)
    [ -n "$display" ] || continue
    echo "$display"
    return 0
  done
  return 1
}

# Warms the wineserver of the build folder up and makes sure it has its
# desktop process, on the current display. Wine starts its background
# services and the desktop the first time they are needed, and they inherit
# the output of the program that needed them: under ctest, a pipe that would
# then stay open as long as they run, so that ctest waits for them forever.
# Started here, their output goes elsewhere. A session whose desktop lives
# on another display (one that may be gone) is ended first, so the windows
# of a run never straddle two X servers.
start_wine_desktop() {
  local build=$1
  (
    flock 8
    local running
    if running=$(wine_desktop_display) && [ "$running" != "$DISPLAY" ]; then
      echo "the Wine session of $build shows its windows on display $running;" \
        "ending it for display $DISPLAY" >&2
      "$WINESERVER" -k </dev/null >/dev/null 2>&1 8>&-
      "$WINESERVER" -w </dev/null >/dev/null 2>&1 8>&-
    fi
    # Neither the server nor the desktop may inherit the lock, or they would
    # hold it for as long as they run.
    "$WINESERVER" -p </dev/null >/dev/null 2>&1 8>&-
    "$WINE_LOADER" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 8>&-
  ) 8>"$build/wine-desktop.lock"
}

# Ends the Wine processes of a build folder's prefix and the folder's X
# server.
end_wine_session() {
  local build
  build=$(cd "$1" 2>/dev/null && pwd) || return 0
  (
    wine_environment "$build"
    "$WINESERVER" -k
  ) </dev/null >/dev/null 2>&1
  stop_build_display "$build"
}
