#!/usr/bin/env bash
# Launch -> start room mapped, with the splash and without it (a program path
# holding ".DCL" suppresses it), beside the bare floor with and without a
# splash-sized window shown first. Each round runs all four in turn.
# Usage: bench/run_splash_bench.sh BUILD_DIR [ROUNDS] (writes bench/results/splash.md)
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-9}
. "$(dirname "$0")/common.sh"
probe="$build/bench/launch_probe"
# The same program under a name without the splash, beside it (it may load modules from there).
plain="$build/game/pralo.DCL"
ln -f "$build/game/pralo" "$plain"
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp" "$plain"' EXIT
launch() { in_data "$probe" 0.2 0.3 600 -- "$@"; }
for i in $(seq "$rounds"); do
  b=$(launch "$build/bench/bare_floor" 0.5); bs=$(launch "$build/bench/bare_floor" 0.5 small)
  g=$(launch ./pralo.DCL); gs=$(launch ./pralo)
  for v in b bs g gs; do
    echo "${!v}" | field map_ms >>"$tmp/$v"
    echo "${!v}" | field map_cpu_ms >>"$tmp/${v}_cpu"
    echo "${!v}" | field smaller_windows >>"$tmp/${v}_first"
  done
  awk -v a="$(echo "$bs" | field map_ms)" -v b="$(echo "$b" | field map_ms)" 'BEGIN{print a - b}' >>"$tmp/floor_extra"
  awk -v a="$(echo "$gs" | field map_ms)" -v b="$(echo "$g" | field map_ms)" 'BEGIN{print a - b}' >>"$tmp/game_extra"
done
floor_extra=$(median <"$tmp/floor_extra"); game_extra=$(median <"$tmp/game_extra")
{
  heading "Splash benchmark, SDL_AUDIODRIVER=dummy"
  row "launch -> main window mapped, without a first window (ms)" b g ""
  row "launch -> main window mapped, with the splash-sized first window (ms)" bs gs ""
  row "what the first window adds, per round (ms)" floor_extra game_extra "<= what one small window adds"
  row "launch CPU until the main window, without (ms, the threads' scheduler time)" b_cpu g_cpu ""
  row "launch CPU until the main window, with (ms, the threads' scheduler time)" bs_cpu gs_cpu ""
  echo
  echo "The splash adds $game_extra ms (median of the rounds' differences) where one small window adds $floor_extra ms:"
  echo "$(awk "BEGIN{exit !($game_extra <= $floor_extra)}" && echo met || echo "not met")."
  echo "Windows mapped before the main one, per round: game with splash $(tr '\n' ' ' <"$tmp/gs_first")," \
    "without $(tr '\n' ' ' <"$tmp/g_first"); floor with $(tr '\n' ' ' <"$tmp/bs_first")."
  echo "Game: build/game/pralo (splash) and a hard link to it named pralo.DCL (no splash), from the data folder."
  echo "Floor: bench/bare_floor, its 640 x 480 window alone or after a 385 x 269 one. The main window is the first"
  echo "one 600 pixels wide or more (launch_probe)."
} >"$results/splash.md"
cat "$results/splash.md"
