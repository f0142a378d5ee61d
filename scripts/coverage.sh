#!/usr/bin/env bash
# Build the 64-bit tree with gcov's counters (the coverage preset: every
# deliverable, unoptimised), run its whole test suite (unit and end-to-end), and
# report which lines and branches of the plug-in's code (Common/, xpath/,
# plugin/) and of the stand-in (fdk/, host/) the tests ran:
#   build/coverage/report/index.html   every file, line by line (open in a browser)
#   build/coverage/report/summary.txt  one line per file, fewest lines run first
# The report shows untested code; it is not a gate. A failing test is reported
# but does not stop the report. Not part of CI (.ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/coverage.sh
Build with coverage counters, run every test and write the report to build/coverage/report."
case "${1:-}" in
  --help | -h) echo "$usage"; exit 0 ;;
esac
[ $# -eq 0 ] || { echo "coverage.sh: unknown argument $1" >&2; echo "$usage" >&2; exit 2; }
command -v gcovr >/dev/null || { echo "coverage.sh: gcovr is not installed (apt-get install gcovr)" >&2; exit 2; }

build=build/coverage
cmake --preset coverage >/dev/null
cmake --build --preset coverage
# Counters from an earlier run would add to this one's.
find "$build" -name '*.gcda' -delete
status=0
ctest --preset coverage -j"$(nproc)" || status=$?

report=$build/report
rm -rf "$report"
mkdir -p "$report"
filters=(--filter 'Common/' --filter 'xpath/' --filter 'plugin/' --filter 'fdk/' --filter 'host/')
gcovr --root . --object-directory "$build" "${filters[@]}" --exclude-unreachable-branches \
  --exclude-throw-branches -j"$(nproc)" --html-details "$report/index.html" \
  --txt "$report/all.txt" --print-summary
# The text report, the files with the smallest share of lines run first.
{
  head -n 4 "$report/all.txt"
  awk 'NF >= 4 && $4 ~ /%$/ && $1 !~ /^(File|TOTAL)$/' "$report/all.txt" | sort -k4,4n -k1,1
} >"$report/summary.txt"
echo "Coverage report: $report/index.html (per file: $report/summary.txt)"
[ "$status" -eq 0 ] || echo "coverage.sh: some tests failed (see above)" >&2
exit "$status"
