#!/usr/bin/env bash
# Build the project and run every test (unit and end-to-end), first in the 64-bit
# build (the default preset: the four 64-bit deliverables), then in the 32-bit
# one (the m32 preset: the five 32-bit deliverables). CTest runs each test in a
# process of its own, in parallel, one per processor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in default m32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j"$(nproc)"
done
