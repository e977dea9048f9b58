#!/usr/bin/env bash
# CPU while the field film plays in Flieger beside FFmpeg playing the same
# film alone at real-time pace.
# Usage: bench/run_film_bench.sh BUILD_DIR [ROUNDS] (writes bench/results/film.md)
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
. "$(dirname "$0")/common.sh"
# Seconds 1 to 11 of the 13 s film in both.
for i in $(seq "$rounds"); do
  in_data "$build/bench/film_floor" 1 10 Video.avi | field cpu_percent >>"$tmp/floor"
  g=$(in_data "$build/bench/game_driver" film 1 10)
  echo "$g" | field cpu_percent >>"$tmp/game"
  echo "$g" | field film_ms >>"$tmp/pos"
done
{
  heading "Film benchmark, SDL_AUDIODRIVER=dummy"
  row "CPU while \"Video.avi\" plays, seconds 1-11 (% of a core, $rounds rounds)" floor game "<= 1.3 x floor" 1.3
  echo
  echo "The game's film stood at $(tr '\n' ' ' <"$tmp/pos")ms at the end of each window (it is playing, not stalled)."
  echo "Game: the real program with the SDL backend; its driver (bench/game_driver.cpp) stops the bird song, shows"
  echo "Flieger and clicks the sphere by its handler. Floor (bench/film_floor.cpp): one decoder thread, frames scaled"
  echo "bilinear to 32-bit RGB into a window of the film's size when due, the sound converted by the SoX resampler"
  echo "and queued, wakes every 5 ms."
} >"$results/film.md"
cat "$results/film.md"
