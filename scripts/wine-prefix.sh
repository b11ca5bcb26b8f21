#!/usr/bin/env bash
# Creates the Wine prefix of a build folder (<build dir>/wineprefix) once:
# 32- or 64-bit after <build dir>/wine-arch, quiet and offline, with fonts
# that draw Chinese captions and Wine's own window frames. A prefix made with
# other settings is brought up to date in place. Concurrent callers wait for
# the first one to finish.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/common.sh"

build=$(cd "${1:?usage: wine-prefix.sh <build dir>}" && pwd)
wine_environment "$build"
ready=$WINEPREFIX/.marrowick-ready

# The prefix's settings. SimSun (宋体) is what the captions ask for and
# Tahoma is Wine's own default face; WenQuanYi Micro Hei draws the 9-point
# Chinese captions legibly where Wine has no SimSun.
settings() {
  printf '%s\r\n' \
    'Windows Registry Editor Version 5.00' \
    '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"SimSun"="WenQuanYi Micro Hei"' \
    '"宋体"="WenQuanYi Micro Hei"' \
    '"Tahoma"="WenQuanYi Micro Hei"' \
    '' \
    '[HKEY_CURRENT_USER\Software\Wine\X11 Driver]' \
    '"Managed"="N"' \
    ''
}
stamp=$(settings | sha256sum | cut -d' ' -f1)
[ "$(cat "$ready" 2>/dev/null)" = "$stamp" ] && exit 0

exec 9>"$build/wineprefix.lock"
flock 9
[ "$(cat "$ready" 2>/dev/null)" = "$stamp" ] && exit 0

if [ ! -e "$ready" ]; then
  rm -rf "$WINEPREFIX"
  # wineboot must not see a display (it would try to show dialogs) nor a pipe
  # on its output (the pipe would stay open as long as wineserver runs).
  # Wine's processes must not inherit the lock (descriptor 9).
  env -u DISPLAY "$WINE_LOADER" wineboot -i </dev/null >/dev/null 2>&1 9>&- || true
  "$WINESERVER" -w 9>&-
else
  # Settings changed: end the prefix's session, whose programs read them only
  # when they start.
  "$WINESERVER" -k </dev/null >/dev/null 2>&1 9>&- || true
  "$WINESERVER" -w 9>&-
fi

reg=$build/wineprefix-settings.reg
{
  printf '\xff\xfe'
  settings | iconv -f UTF-8 -t UTF-16LE
} >"$reg"
env -u DISPLAY "$WINE_LOADER" regedit /S "$reg" </dev/null >/dev/null 2>&1 9>&-
"$WINESERVER" -w 9>&-

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine-prefix.sh: could not create the Wine prefix $WINEPREFIX" >&2
  exit 1
fi
echo "$stamp" >"$ready"
