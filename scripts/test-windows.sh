#!/usr/bin/env bash
# Build the Windows deliverables and run their tests under wine: first the 64-bit
# build (the win64 preset: the four 64-bit DLLs), then the 32-bit one (the win32
# preset: the five 32-bit DLLs). Each DLL's export and import tables are
# checked; the unit tests run all in one process, each release's tests in one,
# the end-to-end tests in one, and the demo's transcript is compared with the
# Linux build's (built first when missing). A build whose programs this machine
# cannot run (32-bit Windows programs where the kernel runs no 32-bit programs)
# says so and checks its DLLs' tables only.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/test-windows.sh [win64 | win32]
Build the Windows DLLs (the win64 and win32 presets) and run their tests under wine
(win64 or win32: that build alone)."
case "$#:${1:-}" in
  0:) presets=(win64 win32) ;;
  1:win64 | 1:win32) presets=("$1") ;;
  1:--help | 1:-h) echo "$usage"; exit 0 ;;
  *) echo "test-windows.sh: unknown arguments: $*" >&2; echo "$usage" >&2; exit 2 ;;
esac
scripts/setup.sh --windows
if [ ! -x build/default/bin/bramble-host ] || [ ! -f build/default/deliverables/HB_BrambleKit_FM2022.so ]; then
  scripts/setup.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target bramble-host HB_BrambleKit_FM2022
fi
for preset in "${presets[@]}"; do
  configured=$(cmake --preset "$preset" 2>&1) || { echo "$configured" >&2; exit 1; }
  grep -i "do not run on this machine" <<<"$configured" || true
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j"$(nproc)"
done
