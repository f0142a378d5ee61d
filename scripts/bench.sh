#!/usr/bin/env bash
# Build the benchmarks (default preset, optimised) and run all of them in one
# run, one after another on one processor, so that every figure of
# docs/performance.md comes from the same machine state:
#   scripts/bench.sh [CPU] [OUTDIR]
# CPU is the processor the runs are held to (default 7, or the last one when
# the machine has fewer); OUTDIR (default build/default/bench/results) gets one
# file per benchmark and run.txt with the machine, the load before and after
# and each benchmark's start time. Nothing here is part of CI: timings on a
# shared machine only mean something side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: scripts/bench.sh [CPU] [OUTDIR]
Build the benchmarks and run them all, held to processor CPU; the results go to OUTDIR."
case "${1:-}" in
  --help | -h) echo "$usage"; exit 0 ;;
  -*) echo "bench.sh: unknown option $1" >&2; echo "$usage" >&2; exit 2 ;;
esac
[ $# -le 2 ] || { echo "$usage" >&2; exit 2; }

last=$(($(nproc) - 1))
cpu="${1:-$((last < 7 ? last : 7))}"
out="${2:-build/default/bench/results}"
[[ "$cpu" =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }

cmake --preset default >/dev/null
cmake --build --preset default --target hb_fdk_bench hb_memory_bench hb_xpath_bench hb_xpath_eval_bench \
  hb_commands_bench
mkdir -p "$out"
bin=build/default/bench
{
  echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
  echo "held to processor $cpu; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
} >"$out/run.txt"

# Each benchmark with the options its figures are read with: the lowest of
# three repetitions where a row is short, one pass where a row takes seconds.
run() {
  local name="$1"
  shift
  echo "$(date -u +%H:%M:%S) $name $*" >>"$out/run.txt"
  echo "== $name" >&2
  taskset -c "$cpu" "$bin/$name" --benchmark_color=false "$@" >"$out/$name.txt" 2>&1
}
run hb_fdk_bench --benchmark_min_time=0.1 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
run hb_memory_bench --benchmark_min_time=0.5
run hb_xpath_bench --benchmark_min_time=0.1
run hb_xpath_eval_bench --benchmark_min_time=0.2
run hb_commands_bench --benchmark_min_time=0.2 --benchmark_repetitions=3
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out/run.txt"
echo "results in $out" >&2
