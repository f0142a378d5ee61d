#!/usr/bin/env bash
# Build the project and run every test (unit and end-to-end), first in the 64-bit
# build (the default preset: the four 64-bit deliverables), then in the 32-bit
# one (the m32 preset: the five 32-bit deliverables). CTest runs each test in a
# process of its own, in parallel, one per processor (under qemu, the 32-bit
# unit-test programs run as four shards each: tests/CMakeLists.txt); then the 64-bit unit tests
# run once more all in one process, in an order shuffled by a printed seed, so a
# test that holds only after (or without) another shows.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/test.sh [default | m32]
Install what is missing (scripts/setup.sh --all: the build's Debian packages, with apt-get
as root or through sudo; for the 32-bit build it adds the i386 architecture to dpkg and
installs the i386 packages and qemu-user), build the 64-bit and the 32-bit trees and run
every test (default or m32: that tree alone)."
case "$#:${1:-}" in
  0:) presets=(default m32) ;;
  1:default | 1:m32) presets=("$1") ;;
  1:--help | 1:-h) echo "$usage"; exit 0 ;;
  *) echo "test.sh: unknown arguments: $*" >&2; echo "$usage" >&2; exit 2 ;;
esac
scripts/setup.sh --all
for preset in "${presets[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j"$(nproc)"
  if [ "$preset" = default ]; then scripts/unit-shuffled.sh default; fi
done
