#!/bin/busybox sh
# The emulated PC's first program (the initramfs's /init; see guest-image.sh).
# It loads the modules for the shares, lays a memory overlay on the host's
# root (shared read-only as "hostroot"), mounts the build folder's writable
# guest folder (shared as "guestdir") at the same path as on the host, runs
# that folder's job/command in a chroot of it, writes the exit code to
# job/status and powers off. The console is the host's terminal.
/bin/busybox --install -s /bin
export PATH=/bin

mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev

# Nothing here may leave the machine running: whatever fails ends it, and
# the host finds no exit code.
fail() {
  echo "guest: $*" >&2
  poweroff -f
}

for m in $(cat /modules/order); do
  insmod "/modules/$m" || fail "cannot load $m"
done

# Large 9p messages for fewer round trips. The host's root does not change
# during a run, so the guest may cache it freely; the writable folder caches
# only what memory maps need (Wine maps the files of its prefix).
opts=trans=virtio,version=9p2000.L,msize=512000
mkdir -p /lower /rw /newroot /share
mount -t 9p -o "$opts,ro,cache=loose" hostroot /lower || fail "cannot mount the host's root"
mount -t tmpfs -o mode=755 rw /rw
mkdir -p /rw/upper /rw/work
mount -t overlay -o lowerdir=/lower,upperdir=/rw/upper,workdir=/rw/work overlay /newroot ||
  fail "cannot lay the overlay"
mount -t 9p -o "$opts,cache=mmap" guestdir /share || fail "cannot mount the guest folder"
dir=$(cat /share/job/mountpoint) || fail "no job in the guest folder"
mount -o bind /share "/newroot$dir" || fail "cannot mount the guest folder at $dir"

# The system's own file systems, fresh: the shared root holds the host's.
mount -t proc proc /newroot/proc
mount -t sysfs sys /newroot/sys
mount -t devtmpfs dev /newroot/dev
mkdir -p /newroot/dev/pts /newroot/dev/shm
mount -t devpts -o ptmxmode=666 devpts /newroot/dev/pts
mount -t tmpfs -o mode=1777 shm /newroot/dev/shm
mount -t tmpfs -o mode=755 run /newroot/run
# /tmp stays the host's under the overlay (the work may be checked out
# there), but the host's X servers and wineservers leave sockets in it that
# nothing in the guest answers: those folders start empty.
mkdir -p /newroot/tmp/.X11-unix /newroot/tmp/.wine-0
mount -t tmpfs -o mode=1777 x11 /newroot/tmp/.X11-unix
mount -t tmpfs -o mode=700 wine /newroot/tmp/.wine-0
ip link set lo up

chroot /newroot /usr/bin/env -i HOME=/root TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  /bin/bash "$dir/job/command" </dev/null
echo $? >/share/job/status
sync
umount "/newroot$dir"
umount /share
poweroff -f
