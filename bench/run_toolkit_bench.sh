#!/usr/bin/env bash
# The toolkit beside a bare SDL window and loop, measured in one run under
# Xvfb: launch -> first window presented, and idle CPU with a 10 ms timer.
# Usage: bench/run_toolkit_bench.sh BUILD_DIR  (writes bench/results/toolkit.md)
set -eu
build=${1:-build}
bin="$build/bench/toolkit_bench"
here=$(cd "$(dirname "$0")" && pwd)
for n in $(seq 150 199); do [ -e /tmp/.X$n-lock ] || { disp=":$n"; break; }; done
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$disp SDL_AUDIODRIVER=dummy
run() { PRALO_BENCH_T0=$(date +%s%3N) "$bin" "$1" "$2"; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
declare -A present cpu
for mode in bare toolkit; do
  : >"/tmp/bench_$mode"
  for i in 1 2 3 4 5; do run "$mode" 0.2 | sed -n 's/.*present_ms=\([0-9.]*\).*/\1/p' >>"/tmp/bench_$mode"; done
  present[$mode]=$(median <"/tmp/bench_$mode")
  cpu[$mode]=$(run "$mode" 10 | sed -n 's/.*cpu_percent=\([0-9.]*\).*/\1/p')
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
