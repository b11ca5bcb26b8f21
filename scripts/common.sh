# Shell helpers shared by the project's scripts (sourced, not run).

# Succeeds when this machine can execute 32-bit x86 code natively; the 32-bit
# Wine loader needs it.
native_32bit_works() {
  [ -x /lib/ld-linux.so.2 ] && timeout 10 /lib/ld-linux.so.2 --version >/dev/null 2>&1
}

# Starts a private X server on a free display and points DISPLAY at it.
# Sets XVFB_PID; stop it with stop_xvfb.
start_xvfb() {
  local n
  for n in $(seq 100 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 </dev/null &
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

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
  fi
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

# Whether the Wine desktop process (explorer.exe /desktop) of the current
# WINEPREFIX is running.
wine_desktop_running() {
  local p
  for p in $(pgrep -f 'explorer.exe /desktop'); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}

# Wine starts its desktop process the first time a program makes a window,
# and that process inherits the program's output. Under ctest that output
# is a pipe, which would then never close and ctest would wait forever.
# Starting the desktop up front, with its output elsewhere, avoids that.
start_wine_desktop() {
  local build=$1
  wine_desktop_running && return 0
  (
    flock 8
    wine_desktop_running && exit 0
    # The desktop process must not inherit the lock, or it would hold it
    # for as long as it runs.
    "$WINE_LOADER" rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 8>&-
  ) 8>"$build/wine-desktop.lock"
}

# Ends the Wine processes of a build folder's prefix and the Xvfb that
# start_xvfb started, if any.
end_wine_session() {
  (
    wine_environment "$1"
    "$WINESERVER" -k
  ) </dev/null >/dev/null 2>&1
  stop_xvfb
}
