#!/usr/bin/env bash
# Installs what building and testing Marrowick needs on a Debian 12 machine.
# Idempotent: packages already present are left alone.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/common.sh"

packages=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 cmake wine wine32 wine64 xvfb googletest
          fonts-wqy-microhei imagemagick x11-utils procps util-linux)
# The emulated PC that runs the 32-bit build where the processor cannot
# (scripts/guest-tests.sh): QEMU, busybox for its initramfs, and kmod to list
# the kernel modules it loads. The kernel itself is taken from Debian's
# package without installing it (scripts/guest-image.sh).
if guest_part_wanted; then
  packages+=(qemu-system-x86 busybox-static kmod)
fi

missing=()
for p in "${packages[@]}"; do
  arch_p=$p
  [ "$p" = wine32 ] && arch_p=wine32:i386
  if ! dpkg-query -W -f='${Status}' "$arch_p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$arch_p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
