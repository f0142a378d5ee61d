#!/usr/bin/env bash
# Run a command, or the 32-bit Windows build's tests, with qemu-user's i386
# emulator registered through binfmt_misc for 32-bit Linux programs. Wine runs
# 32-bit Windows programs with its 32-bit loader, a 32-bit Linux program, which
# a kernel without 32-bit support does not start; registered, qemu-i386 starts
# it and every program it starts in turn. Slow (emulated: a test program that
# runs in seconds under wine64 takes minutes), so outside CI.
#
# Where the kernel gives each user namespace a binfmt_misc of its own (Linux 6.7
# on), the registration lives in a namespace of this script's own: no other
# process on the machine sees it, and it ends with the command. Elsewhere it is
# made for the whole machine, which needs root; the exit trap removes it on
# success, on failure and on Ctrl-C.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/with-i386.sh [COMMAND [ARGUMENT...]]
Run COMMAND with qemu-i386 registered through binfmt_misc for 32-bit Linux
programs, so that wine's 32-bit loader starts and 32-bit Windows programs run.
To run a 32-bit DLL, first configure the win32 build through it, which makes the
build's wine prefix, then run the DLL through it:
  scripts/with-i386.sh cmake --preset win32
  scripts/with-i386.sh scripts/run-windows.sh DLL SCRIPT
Without COMMAND: build the win32 preset with its test programs (its wine prefix is
made the first time) and run its tests; a later 'cmake --preset win32' without this
script builds the DLLs and checks their tables only again. Slow: everything 32-bit
runs emulated (a test program that runs in seconds under wine64 takes minutes, the
end-to-end tests hours).
The registration is private to the command (a user namespace of its own) on a
kernel that allows it (Linux 6.7 on); elsewhere the script needs root, registers
for the whole machine and removes the registration when it ends, however it ends."
case "${1:-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  -*) echo "with-i386.sh: unknown argument $1" >&2; echo "$usage" >&2; exit 2 ;;
esac
if [ $# -eq 0 ]; then
  set -- bash -c 'cmake --preset win32 && cmake --build --preset win32 && ctest --preset win32 -j"$(nproc)"'
fi

qemu=/usr/bin/qemu-i386
[ -x $qemu ] || { echo "with-i386.sh: $qemu is missing: scripts/setup.sh --all installs qemu-user" >&2; exit 1; }
binfmt=/proc/sys/fs/binfmt_misc
entry=hb-bramble-i386
# 32-bit little-endian x86 ELF executables and shared objects (qemu's own rule).
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
rule=":$entry:M::$magic:$mask:$qemu:F"

# Already registered (or a kernel that runs 32-bit programs): nothing to do.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  exec "$@"
fi

register="mount -t binfmt_misc binfmt_misc $binfmt && printf '%s' '$rule' >$binfmt/register"
if unshare --user --map-root-user --mount sh -c "$register" 2>/dev/null; then
  exec unshare --user --map-root-user --mount sh -c "$register && exec \"\$@\"" with-i386 "$@"
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "with-i386.sh: this kernel gives user namespaces no binfmt_misc of their own (Linux 6.7 does);" \
    "registering $qemu for the whole machine needs root: run it as root" >&2
  exit 1
fi
mounted=no
if ! mountpoint -q $binfmt; then
  mount -t binfmt_misc binfmt_misc $binfmt
  mounted=yes
fi
[ ! -e $binfmt/$entry ] || { echo "with-i386.sh: $binfmt/$entry is registered already (another run?)" >&2; exit 1; }
undo() {
  [ ! -e $binfmt/$entry ] || echo -1 >$binfmt/$entry
  [ $mounted = no ] || umount $binfmt
}
trap undo EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
printf '%s' "$rule" >$binfmt/register
echo "with-i386.sh: $qemu is registered for 32-bit programs on the whole machine until this command ends" >&2
"$@"
