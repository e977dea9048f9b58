#!/usr/bin/env bash
# CPU while the melody loops in down1 (the game walked there by its driver)
# beside FluidSynth playing the same file alone at the game's pace.
# Usage: bench/run_melody_bench.sh BUILD_DIR [ROUNDS] [SECONDS] (writes bench/results/melody.md)
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-3}
secs=${3:-20}
. "$(dirname "$0")/common.sh"
for i in $(seq "$rounds"); do
  in_data "$build/bench/melody_floor" 3 "$secs" Ahgeez.mid | field cpu_percent >>"$tmp/floor"
  g=$(in_data "$build/bench/game_driver" melody 3 "$secs")
  echo "$g" | field cpu_percent >>"$tmp/game"
  echo "$g" | field restarts >>"$tmp/restarts"
  length=$(echo "$g" | field melody_ms)
done
{
  heading "Melody benchmark, SDL_AUDIODRIVER=dummy"
  row "CPU while the melody loops in down1 (% of a core, $rounds x $secs s)" floor game "<= 1.3 x floor" 1.3
  echo
  echo "Game under 3 % of a core (median): $(within "$(median <"$tmp/game")" 3)."
  echo "The melody is $length ms long; the game restarted it $(tr '\n' ' ' <"$tmp/restarts")times in the rounds' windows."
  echo "Game: the real program's start-up and loop with the SDL backend, walked from the start room through the gate"
  echo "room (which silences the bird song) to down1 by its handlers (bench/game_driver.cpp), measured from 3 s after."
  echo "Floor: the bare floor's window, 5 ms wakes (the mixer's feed interval) and FluidSynth with the game's sound"
  echo "font and settings looping the same file into SDL's queue (bench/melody_floor.cpp)."
} >"$results/melody.md"
cat "$results/melody.md"
