#!/usr/bin/env bash
# How late the gate's 200 ms blinker ticks in a real run (and down1's 10 ms
# Timer1, which ticks for the whole run), beside the ticks of the bare
# floor's 10 ms loop.
# Usage: bench/run_blinker_bench.sh BUILD_DIR [RUNS] [BLINKS] (writes bench/results/blinker.md)
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
blinks=${3:-15}
. "$(dirname "$0")/common.sh"
for i in $(seq "$runs"); do
  b=$("$build/bench/bare_floor" 20)
  echo "$b" | field late_p99_ms >>"$tmp/floor99"; echo "$b" | field late_p50_ms >>"$tmp/floor50"
  g=$(in_data "$build/bench/game_driver" blinker "$blinks")
  echo "$g" | field blinker_late_p99_ms >>"$tmp/blink99"; echo "$g" | field blinker_late_p50_ms >>"$tmp/blink50"
  echo "$g" | field blinker_late_max_ms >>"$tmp/blinkmax"; echo "$g" | field blinker_ticks >>"$tmp/ticks"
  echo "$g" | field timer1_late_p99_ms >>"$tmp/t1_99"
done
{
  heading "Timer benchmark, SDL_AUDIODRIVER=dummy"
  row "blinker (200 ms) lateness, p99 of each run (ms)" floor99 blink99 "p99 < 3 ms on an idle machine"
  row "blinker lateness, median of each run (ms)" floor50 blink50 ""
  row "Timer1 (10 ms, down1) lateness, p99 of each run (ms)" floor99 t1_99 ""
  echo
  echo "Blinker p99 (median of the runs) under 3 ms: $(within "$(median <"$tmp/blink99")" 3) at the load above;"
  echo "largest single lateness per run: $(tr '\n' ' ' <"$tmp/blinkmax")ms; ticks per run: $(tr '\n' ' ' <"$tmp/ticks")."
  echo "Game: the real program with the SDL backend in the gate room; its driver (bench/game_driver.cpp) presses"
  echo "the fourth key every 3.6 s ($blinks times), each press starting 16 blinks, and times each tick against the"
  echo "timer's own due time. Floor: the bare floor's 10 ms ticks over 20 s against their deadlines."
} >"$results/blinker.md"
cat "$results/blinker.md"
