#!/usr/bin/env bash
# Build the fuzz targets (the fuzz preset: clang's libFuzzer with AddressSanitizer
# and UndefinedBehaviorSanitizer) and run each of them, all at once:
#   --short         a short run of each (CTest label fuzz, 15 s each, the XPath
#                   compiler's 60 s), as CI does
#   --long [SECS]   a long run of each (CTest label fuzz-long, 600 s each unless
#                   SECS is given), then how many inputs each ran
# A run fails on any finding; the input that found it is kept in
# build/fuzz/fuzz/work/TARGET/findings/, and the corpus a run grows in
# build/fuzz/fuzz/work/TARGET/corpus/. The seeds in fuzz/corpus/ are only read.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/fuzz.sh --short | --long [SECONDS]" >&2; exit 2; }
case "${1:-}" in
  --help | -h)
    echo "usage: scripts/fuzz.sh --short | --long [SECONDS]"
    echo "Build the fuzz targets and run each: a short run (as CI does) or a long one."
    exit 0
    ;;
  --short) [ $# -eq 1 ] || usage; preset=fuzz; seconds=() ;;
  --long)
    [ $# -le 2 ] || usage
    [ $# -eq 1 ] || [[ "$2" =~ ^[1-9][0-9]{0,5}$ ]] || usage
    preset=fuzz-long; seconds=(-DHB_FUZZ_LONG_SECONDS="${2:-600}")
    ;;
  *) usage ;;
esac
command -v clang++ >/dev/null || { echo "fuzz.sh: clang is not installed (scripts/setup.sh --ci installs it)" >&2; exit 2; }

# Each input's files live in a temporary root under TMPDIR; on a memory file
# system (/dev/shm) the syncs of the saves a run makes cost nothing, where on a
# disk they take most of the time of the targets that save.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

cmake --preset fuzz "${seconds[@]}" >/dev/null
cmake --build --preset fuzz
# Every target at once, each one process.
targets=$(ctest --preset "$preset" -N | grep -c '^ *Test *#')
status=0
ctest --preset "$preset" -j"$targets" || status=$?
# CTest keeps each run's output, passed or not: after a long run, say what each
# target did (a short run ends on CTest's own summary, as CI reads it).
log=build/fuzz/Testing/Temporary/LastTest.log
if [ "$preset" = fuzz-long ] && [ -f "$log" ]; then
  awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^stat::number_of_executed_units:/ { execs[name] = $2 }
       /^stat::new_units_added:/ { added[name] = $2 }
       END { for (n in execs) printf "%s: %s inputs run, %s new in the corpus\n", n, execs[n], added[n] }' "$log" | sort
fi
exit $status
