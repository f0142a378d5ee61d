#!/usr/bin/env bash
# Run a build tree's whole unit-test program split into one process per
# processor (GoogleTest's shards), all at once, each shard's tests in their
# usual order. A sanitized program pays its run-time's start-up and its leak
# check's exit scan once per process, about a second: once per test, as CTest
# runs them, that is most of the sanitizer suite's time; once per shard it is
# nothing. The tests hold in any order and in one process (the shuffled run
# checks that), so a shard sees what a process of its own would.
#   scripts/unit-shards.sh PRESET
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/unit-shards.sh PRESET
Run the unit tests of build/PRESET in one process per processor."
case "${1:-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  -*) echo "unit-shards.sh: unknown option $1" >&2; echo "$usage" >&2; exit 2 ;;
esac
[ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
program=build/$1/tests/hb_unit_tests
[ -x "$program" ] || { echo "unit-shards.sh: $program is not built" >&2; exit 2; }
# The sanitizers' options of the test presets (CMakePresets.json): a finding
# ends the run, and leaks are looked for at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
shards=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
pids=()
for ((i = 0; i < shards; i++)); do
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$program" --gtest_brief=1 >"$logs/$i" 2>&1 &
  pids+=($!)
done
status=0
for ((i = 0; i < shards; i++)); do
  if wait "${pids[$i]}"; then
    echo "unit tests, shard $((i + 1)) of $shards: $(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$logs/$i" | head -1), passed"
  else
    echo "unit tests, shard $((i + 1)) of $shards failed:"
    cat "$logs/$i"
    status=1
  fi
done
exit $status
