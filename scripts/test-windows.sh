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
scripts/setup.sh --windows
if [ ! -x build/default/bin/bramble-host ] || [ ! -f build/default/deliverables/HB_BrambleKit_FM2022.so ]; then
  scripts/setup.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target bramble-host HB_BrambleKit_FM2022
fi
for preset in win64 win32; do
  cmake --preset "$preset" | grep -i "do not run on this machine" || true
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j"$(nproc)"
done
