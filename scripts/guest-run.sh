#!/usr/bin/env bash
# Runs one command inside an emulated PC (QEMU, software emulation only, as on
# machines without KVM) that executes 32-bit code whatever the host's
# processor does. The guest boots Debian's kernel (guest-image.sh), sees the
# host's root read-only under a memory overlay, and <build>/guest writable at
# the same path; the command runs there as root, in the current folder, with
# a clean environment plus the NAME=VALUE pairs given. Its output is the
# guest's console; its exit code is this script's.
# Usage: guest-run.sh <build dir> [NAME=VALUE...] <command> [args...]
# MARROWICK_GUEST_TIMEOUT (seconds, default 3600) bounds the whole run.
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

[ $# -ge 2 ] || { echo "usage: guest-run.sh <build dir> [NAME=VALUE...] <command> [args...]" >&2; exit 2; }
build=$(cd "$1" && pwd) || exit 2
shift
bash "$here/guest-image.sh" "$build" || exit 1
guest=$build/guest

# One run at a time per build folder: the job files, and what the command
# keeps there, live in the one writable folder.
exec 9>"$guest/run.lock"
flock 9

# The job: where the folder is mounted, and the command with its
# environment, as a shell script for the guest's init to run.
job=$guest/job
rm -rf "$job"
mkdir -p "$job"
echo "$guest" >"$job/mountpoint"
{
  printf 'cd %q || exit 125\n' "$PWD"
  while [ $# -gt 1 ] && [[ $1 =~ ^[A-Za-z_][A-Za-z0-9_]*= ]]; do
    printf 'export %q\n' "$1"
    shift
  done
  printf 'exec'
  printf ' %q' "$@"
  printf '\n'
} >"$job/command"

# Cores: the host's, at most 8 (beyond that the emulator gains little), at
# least 2 (a test runs beside the trainer, the game, wineserver and X).
cpus=$(nproc)
[ "$cpus" -gt 8 ] && cpus=8
[ "$cpus" -lt 2 ] && cpus=2

# -cpu max,-smap: with SMAP the emulated kernel faults on the return to
# 32-bit user mode and every 32-bit Wine process is killed.
# multidevs=remap: the host's root spans several file systems (/proc, /dev,
# ...); without it their inode numbers collide in the guest.
# The kernel powers off at the end and reboots on a panic; -no-reboot turns
# both into QEMU's exit.
limit=${MARROWICK_GUEST_TIMEOUT:-3600}
echo "guest-run.sh: booting the emulated PC (software emulation, $cpus cores, 4 GiB, at most $limit s)"
timeout -k 30 "$limit" qemu-system-x86_64 \
  -accel tcg,thread=multi -cpu max,-smap -smp "$cpus" -m 4096 \
  -kernel "$guest/vmlinuz" -initrd "$guest/initramfs" \
  -append "console=ttyS0 quiet panic=1 rdinit=/init" \
  -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
  -virtfs "local,path=${guest//,/,,},mount_tag=guestdir,security_model=none,multidevs=remap" \
  -display none -serial stdio -monitor none -nic none -no-reboot </dev/null |
  sed -u 's/\r//g'
qemu_status=${PIPESTATUS[0]}

if [ "$qemu_status" -eq 124 ] || [ "$qemu_status" -eq 137 ]; then
  echo "guest-run.sh: the guest ran out of its $limit s and was stopped" >&2
  exit 124
fi
if [ "$qemu_status" -ne 0 ]; then
  echo "guest-run.sh: QEMU failed (exit $qemu_status)" >&2
  exit 1
fi
status=$(cat "$job/status" 2>/dev/null)
if ! [[ $status =~ ^[0-9]+$ ]]; then
  echo "guest-run.sh: the guest ended without the command's exit code" >&2
  exit 1
fi
exit "$status"
