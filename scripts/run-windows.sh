#!/usr/bin/env bash
# Run a Windows deliverable in its build's bramble-host.exe under wine: the
# host beside it (DLL in <build>/deliverables/, host in <build>/bin/), with the
# build's wine prefix (<build>/wine, made when the build was configured) and
# none of wine's own diagnostics, so standard output and standard error are the
# host's alone, as on Linux.
set -euo pipefail

usage="usage: scripts/run-windows.sh DELIVERABLE.dll [SCRIPT] [bramble-host options]
Run DELIVERABLE.dll, a deliverable of a Windows build (build/win64/deliverables/ or
build/win32/deliverables/), in that build's bramble-host.exe under wine, quietly and
with the build's wine prefix; SCRIPT and the options go to bramble-host.exe as
given (bramble-host --help shows them). For example:
  root=\$(mktemp -d) && cp -r examples/root/. \"\$root\"
  scripts/run-windows.sh build/win64/deliverables/HB_BrambleKit_FM2022.dll examples/edit.script --root \"\$root\"
A 32-bit DLL runs only where the kernel runs 32-bit programs, or through
scripts/with-i386.sh, which registers qemu-i386 for them: configure the win32 build
through it first (that makes the build's wine prefix), then run the DLL through it:
  scripts/with-i386.sh cmake --preset win32
  scripts/with-i386.sh scripts/run-windows.sh DELIVERABLE.dll [SCRIPT] [options]"
case "${1:-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  "" | -*) echo "run-windows.sh: ${1:-no deliverable given}${1:+: unknown argument}" >&2; echo "$usage" >&2; exit 2 ;;
esac
dll=$1
shift
fail() { echo "run-windows.sh: $*" >&2; exit 2; }

[ -f "$dll" ] || fail "$dll: no such file"
build=$(cd "$(dirname "$dll")/.." && pwd)
host=$build/bin/bramble-host.exe
[ -f "$host" ] || fail "$dll is not in a Windows build's deliverables/ folder: there is no $host"

# The word size from the DLL's PE header: the machine field after "PE\0\0",
# whose offset is at 0x3c.
pe=$(od -An -tu4 -j60 -N4 "$dll" | tr -d ' ')
case "$(od -An -tx2 -j$((pe + 4)) -N2 "$dll" | tr -d ' ')" in
  8664) bits=64 loader=/usr/lib/wine/wine64 ;;
  014c) bits=32 loader=/usr/lib/wine/wine ;;
  *) fail "$dll is not an x86 Windows DLL" ;;
esac
[ -x "$loader" ] || fail "wine's $bits-bit loader $loader is missing: scripts/setup.sh --windows installs wine"
# The command that configures the build, which makes its wine prefix.
configure="cmake --preset win$bits"
[ "$build" = "$(cd "$(dirname "$0")/.." && pwd)/build/win$bits" ] || configure="$configure -B $build"
prefix=yes
[ -f "$build/wine/system.reg" ] || prefix=no
if [ $bits = 32 ] && ! "$loader" --version >/dev/null 2>&1; then
  first=""
  [ $prefix = yes ] || first="configure the build through it first, which makes its wine prefix
(once; emulated, this takes minutes):
  scripts/with-i386.sh $configure
then "
  fail "$dll is a 32-bit DLL, and wine runs 32-bit Windows programs with its 32-bit loader
($loader), a 32-bit Linux program, which this kernel does not start (it runs no
32-bit programs). scripts/with-i386.sh registers qemu-i386 for 32-bit programs while
a command runs: ${first}run the DLL through it:
  scripts/with-i386.sh scripts/run-windows.sh $dll ${*:-SCRIPT}"
fi
if [ $prefix = no ]; then
  how=$configure
  [ $bits = 64 ] || how="scripts/with-i386.sh $configure, where the kernel runs no 32-bit programs"
  fail "$build has no wine prefix ($build/wine): it is made when the build is configured where wine runs its programs ($how)"
fi

exec env WINEPREFIX="$build/wine" WINEARCH=win$bits WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= \
  "$loader" "$host" "$dll" "$@"
