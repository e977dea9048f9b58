#!/usr/bin/env bash
# The toolkit beside a bare SDL window and loop, measured in one run under
# Xvfb: launch -> first window presented, and idle CPU with a 10 ms timer.
# Usage: bench/run_toolkit_bench.sh BUILD_DIR  (writes bench/results/toolkit.md)
set -eu
build=${1:-build}
bin="$build/bench/toolkit_bench"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
run() {
  if [ "$1" = bare ]; then PRALO_BENCH_T0=$(date +%s%3N) "$build/bench/bare_floor" "$2"
  else PRALO_BENCH_T0=$(date +%s%3N) "$bin" "$1" "$2"; fi
}
declare -A present cpu
for mode in bare toolkit; do
  : >"/tmp/bench_$mode"
  for i in 1 2 3 4 5; do run "$mode" 0.2 | field present_ms >>"/tmp/bench_$mode"; done
  present[$mode]=$(median <"/tmp/bench_$mode")
  cpu[$mode]=$(run "$mode" 10 | field cpu_percent)
done
mkdir -p "$here/results"
{
  echo "# Toolkit benchmark ($(date -u +%Y-%m-%d), Xvfb, $(nproc) cores)"
  echo
  echo "| Figure | bare SDL | toolkit | ratio | target |"
  echo "|---|---|---|---|---|"
  echo "| launch -> first window presented (ms, median of 5) | ${present[bare]} | ${present[toolkit]} | $(awk "BEGIN{printf \"%.2f\", ${present[toolkit]}/${present[bare]}}") | <= 1.5 x bare + 50 ms |"
  echo "| idle CPU with a 10 ms timer (% of a core, 10 s) | ${cpu[bare]} | ${cpu[toolkit]} | $(awk "BEGIN{b=${cpu[bare]}; if (b<=0) b=0.001; printf \"%.2f\", ${cpu[toolkit]}/b}") | <= 1.2 x bare |"
} | tee "$here/results/toolkit.md"
