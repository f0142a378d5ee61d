#!/usr/bin/env bash
# Run a build tree's whole unit-test program once, in one process, its tests in
# shuffled order, so that a test that holds only after (or before) another shows.
# The seed is printed; give it again to repeat an order:
#   scripts/unit-shuffled.sh PRESET [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/unit-shuffled.sh PRESET [SEED]
Run the unit tests of build/PRESET in one process, shuffled (by SEED when given)."
case "${1:-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  -*) echo "unit-shuffled.sh: unknown option $1" >&2; echo "$usage" >&2; exit 2 ;;
esac
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "$usage" >&2; exit 2; }
build=build/$1
seed=${2:-$((RANDOM % 99999 + 1))}
# A 32-bit program runs under the emulator its build names, if any.
emulator=$(sed -n "s/^HB_I386_EMULATOR:[A-Z]*=//p" "$build/CMakeCache.txt")
echo "unit tests in one process, shuffled with seed $seed (scripts/unit-shuffled.sh $1 $seed repeats the order)"
# shellcheck disable=SC2086  # no emulator is no word
$emulator "$build/tests/hb_unit_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1
