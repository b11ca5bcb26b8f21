#!/usr/bin/env bash
# Makes the emulated PC's boot files for a build folder, once:
# <build>/guest/vmlinuz, Debian's own amd64 kernel, and <build>/guest/initramfs,
# busybox, the kernel's modules for the 9p shares and the overlay, and the
# guest's first program (scripts/guest-init.sh). The guest needs no disk: it
# runs programs from the host's own root, shared read-only (scripts/guest-run.sh).
# Files already made are kept; they are made again (both, so that the
# modules match the kernel) when one is missing or the first program changed.
# Usage: guest-image.sh <build dir>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

build=$(cd "${1:?usage: guest-image.sh <build dir>}" && pwd)
guest=$build/guest
mkdir -p "$guest"
stamp=$(sha256sum <"$here/guest-init.sh" | cut -d' ' -f1)
made() {
  [ -s "$guest/vmlinuz" ] && [ -s "$guest/initramfs" ] &&
    [ "$(cat "$guest/initramfs.stamp" 2>/dev/null)" = "$stamp" ]
}
made && exit 0

exec 9>"$guest/image.lock"
flock 9
made && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# apt's downloads run as root here, in a folder its sandbox user cannot write.
download() {
  (cd "$work" && apt-get download -q=2 -o APT::Sandbox::User=root "$@")
}

# linux-image-amd64 is a metapackage whose one dependency names the current
# kernel package with its exact version; that package holds the kernel and its
# modules. Package lists may be missing on a fresh machine: fetch them once.
if ! download linux-image-amd64 2>/dev/null; then
  apt-get update -qq
  download linux-image-amd64
fi
kernel_package=$(dpkg-deb -f "$work"/linux-image-amd64_*.deb Depends |
  tr ',' '\n' | sed -n 's/^ *\(linux-image-[^ ]*\) *(= *\([^)]*\)).*/\1=\2/p' | head -n1)
[ -n "$kernel_package" ] || { echo "guest-image.sh: linux-image-amd64 names no kernel" >&2; exit 1; }
download "$kernel_package"
dpkg-deb -x "$work"/linux-image-[0-9]*.deb "$work/kernel"
version=$(ls "$work/kernel/lib/modules")
modules=$work/kernel/lib/modules/$version
depmod -b "$work/kernel" "$version"

# The initramfs: busybox as every command, the modules in loading order
# (each once, dependencies first) and the first program.
root=$work/initramfs
mkdir -p "$root"/{bin,dev,proc,sys,modules}
cp /bin/busybox "$root/bin/busybox"
cp "$here/guest-init.sh" "$root/init"
chmod 755 "$root/init"
for m in virtio_pci 9pnet_virtio 9p overlay; do
  modprobe -d "$work/kernel" -S "$version" --show-depends "$m"
done | awk '$1 == "insmod" && !seen[$2]++ { print $2 }' | while read -r ko; do
  cp "$ko" "$root/modules/"
  basename "$ko" >>"$root/modules/order"
done
(cd "$root" && find . | busybox cpio -o -H newc 2>/dev/null) | gzip -1 >"$guest/initramfs.new"
cp "$work/kernel/boot/vmlinuz-$version" "$guest/vmlinuz.new"
mv "$guest/initramfs.new" "$guest/initramfs"
mv "$guest/vmlinuz.new" "$guest/vmlinuz"
echo "$stamp" >"$guest/initramfs.stamp"
echo "guest-image.sh: kernel $version and its initramfs are in $guest"
