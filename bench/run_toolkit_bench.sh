#!/usr/bin/env bash
# The toolkit beside a bare SDL window and loop, measured interleaved in one
# run under Xvfb (bare, toolkit, bare, toolkit ...): launch -> first window
# presented, and idle CPU with a 10 ms timer.
# Usage: bench/run_toolkit_bench.sh BUILD_DIR [ROUNDS] (writes bench/results/toolkit.md)
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
. "$(dirname "$0")/common.sh"
run() {
  if [ "$1" = bare ]; then PRALO_BENCH_T0=$(date +%s%3N) "$build/bench/bare_floor" "$2"
  else PRALO_BENCH_T0=$(date +%s%3N) "$build/bench/toolkit_bench" toolkit "$2"; fi
}
for i in $(seq "$rounds"); do
  for mode in bare toolkit; do run "$mode" 0.2 | field present_ms >>"$tmp/${mode}_present"; done
done
for i in 1 2 3; do
  for mode in bare toolkit; do run "$mode" 10 | field cpu_percent >>"$tmp/${mode}_cpu"; done
done
{
  heading "Toolkit benchmark"
  row "launch -> first window presented (ms, $rounds rounds)" bare_present toolkit_present "<= 1.5 x bare + 50 ms"
  row "idle CPU with a 10 ms timer (% of a core, 3 x 10 s)" bare_cpu toolkit_cpu "<= 1.2 x bare" 1.2
  echo
  echo "Floor: bench/bare_floor, a bare SDL window with audio opened as the game does and a loop waking for a"
  echo "10 ms deadline (timeout rounded up). Toolkit: bench/toolkit_bench, one window with a 10 ms timer."
} >"$results/toolkit.md"
cat "$results/toolkit.md"
