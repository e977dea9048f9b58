#!/usr/bin/env bash
# The whole game in one fullscreen window at 1920 x 1080 beside the same game
# as windows of their own, interleaved in one run under Xvfb: click -> next
# room presented (in process, bench/room_bench.cpp), idle CPU in the start
# room (bench/launch_probe.cpp), and the field film's CPU beside FFmpeg
# playing it alone, at the film's size and at the game's factor
# (bench/game_driver.cpp, bench/film_floor.cpp).
# Usage: bench/run_fullscreen_bench.sh BUILD_DIR [ROUNDS] (writes bench/results/fullscreen.md)
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
XVFB_SCREEN=1920x1080x24
. "$(dirname "$0")/common.sh"
# The start room idles with nothing playing: a silent second for the ambience.
mkdir "$tmp/data"
for f in "$build/game"/*; do
  case "$(basename "$f")" in vogel.wav) ;; *) ln -s "$f" "$tmp/data/" ;; esac
done
sox -n -r 44100 -c 2 -b 16 "$tmp/data/vogel.wav" trim 0 1
idle() { (cd "$tmp/data" && "$build/bench/launch_probe" 3 10 600 -- ./pralo "$@") | field cpu_percent; }
# A way back in one window shows the uncovered room from the picture kept of
# it, with no present to time (ms=-1): such moves are left out.
rooms() { in_data "$build/bench/room_bench" 400 1500 1 0 | awk -F'[= ]' '/visit=/ && $6 >= 0 {print $6}' | median; }
for i in $(seq "$rounds"); do
  rooms >>"$tmp/rooms_many"
  PRALO_SCALE=2 rooms >>"$tmp/rooms_many2"
  PRALO_FULLSCREEN=1 rooms >>"$tmp/rooms_one"
  idle >>"$tmp/idle_many"
  idle --fullscreen >>"$tmp/idle_one"
  in_data "$build/bench/film_floor" 1 10 Video.avi | field cpu_percent >>"$tmp/film_floor"
  in_data "$build/bench/film_floor" 1 10 Video.avi 2 | field cpu_percent >>"$tmp/film_floor2"
  PRALO_FULLSCREEN=1 in_data "$build/bench/game_driver" film 1 10 | field cpu_percent >>"$tmp/film_one"
done
{
  heading "Fullscreen benchmark at 1920 x 1080, sound into /dev/null"
  row "click -> next room presented, in process (ms, the run's median of every move)" rooms_many rooms_one "<= 1.2 x windows" 1.2
  row "the same against the windows at factor 2, as many pixels (ms)" rooms_many2 rooms_one "<= 1.2 x windows" 1.2
  row "idle CPU in the start room, nothing playing (% of a core, 10 s)" idle_many idle_one "<= 1.1 x windows" 1.1
  row "CPU while \"Video.avi\" plays, seconds 1-11 (% of a core)" film_floor film_one "<= 1.3 x FFmpeg alone" 1.3
  row "the same against FFmpeg alone at factor 2, as many pixels (% of a core)" film_floor2 film_one "<= 1.3 x FFmpeg alone" 1.3
  echo
  echo "In the first two rows the floor is the game as windows of their own (factor 1), the game column the game in"
  echo "one fullscreen window (factor 2: four times the pixels to scale and send); the film's floor is FFmpeg alone,"
  echo "in a window of the film's size, then of twice its size with each pixel a 2 x 2 block, as the game shows it."
} >"$results/fullscreen.md"
cat "$results/fullscreen.md"
