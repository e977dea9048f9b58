#!/usr/bin/env bash
# Launch -> start room mapped, with the splash and without it (a program path
# holding ".DCL" suppresses it), beside two floors with and without a
# splash-sized window shown first: the bare floor's window of one colour, and
# splash_floor's window with the splash's pictures and texts drawn with SDL
# and SDL_ttf. Each round runs all six in turn.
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
art=$(cd "$(dirname "$0")/../assets/baked/builtin" && pwd)
font() { fc-match -f '%{file}' "$1"; }
content=(content "$art/SPLASH_LOGO.bmp" "$art/SPLASH_32BIT.bmp" "$(font 'Liberation Sans:style=Regular')"
  "$(font 'Liberation Sans:style=Bold')" "$(font 'DejaVu Sans:style=Book')")
# What the first window added in a round (field, with, without, file), to the launch or to its CPU.
extra() {
  awk -v a="$(echo "${!2}" | field "$1")" -v b="$(echo "${!3}" | field "$1")" 'BEGIN{print a - b}' >>"$tmp/$4"
}
for i in $(seq "$rounds"); do
  b=$(launch "$build/bench/bare_floor" 0.5); bs=$(launch "$build/bench/bare_floor" 0.5 small)
  c=$(launch "$build/bench/splash_floor" 0.5); cs=$(launch "$build/bench/splash_floor" 0.5 "${content[@]}")
  g=$(launch ./pralo.DCL); gs=$(launch ./pralo)
  for v in b bs c cs g gs; do
    echo "${!v}" | field map_ms >>"$tmp/$v"
    echo "${!v}" | field map_cpu_ms >>"$tmp/${v}_cpu"
    echo "${!v}" | field smaller_windows >>"$tmp/${v}_first"
  done
  extra map_ms bs b floor_extra; extra map_ms cs c content_extra; extra map_ms gs g game_extra
  extra map_cpu_ms bs b floor_cpu_extra; extra map_cpu_ms cs c content_cpu_extra; extra map_cpu_ms gs g game_cpu_extra
done
floor_extra=$(median <"$tmp/floor_extra"); game_extra=$(median <"$tmp/game_extra")
content_extra=$(median <"$tmp/content_extra")
floor_cpu_extra=$(median <"$tmp/floor_cpu_extra"); content_cpu_extra=$(median <"$tmp/content_cpu_extra")
game_cpu_extra=$(median <"$tmp/game_cpu_extra")
{
  heading "Splash benchmark, SDL_AUDIODRIVER=dummy"
  row "launch -> main window mapped, without a first window (ms)" b g ""
  row "launch -> main window mapped, with the splash-sized first window (ms)" bs gs ""
  row "what the first window adds, per round (ms)" floor_extra game_extra "<= what one small window adds"
  row "the same, the floor's first window showing the splash's pictures and texts (ms)" content_extra game_extra ""
  row "launch CPU until the main window, without (ms, the threads' scheduler time)" b_cpu g_cpu ""
  row "launch CPU until the main window, with (ms, the threads' scheduler time)" bs_cpu gs_cpu ""
  row "launch CPU the first window adds, per round (ms)" floor_cpu_extra game_cpu_extra ""
  row "the same, the floor's first window showing the splash's pictures and texts (ms)" content_cpu_extra game_cpu_extra ""
  echo
  echo "The splash adds $game_extra ms (median of the rounds' differences) where one small window of one colour"
  echo "adds $floor_extra ms: $(within "$game_extra" "$floor_extra"); one with the splash's pictures and texts adds" \
    "$content_extra ms: $(within "$game_extra" "$content_extra")."
  echo "Its CPU: the splash $game_cpu_extra ms, the window of one colour $floor_cpu_extra ms, the one with the splash's" \
    "pictures and texts $content_cpu_extra ms."
  echo "Windows mapped before the main one, per round: game with splash $(tr '\n' ' ' <"$tmp/gs_first")," \
    "without $(tr '\n' ' ' <"$tmp/g_first"); floors with $(tr '\n' ' ' <"$tmp/bs_first") and $(tr '\n' ' ' <"$tmp/cs_first")."
  echo "Game: build/game/pralo (splash) and a hard link to it named pralo.DCL (no splash), from the data folder."
  echo "Floors: bench/bare_floor, its 640 x 480 window alone or after a 385 x 269 one of one colour; bench/splash_floor,"
  echo "the same window alone or after a 385 x 269 one with the logo, the \"32-Bit\" picture and the four texts (SDL_ttf,"
  echo "the game's fonts). The main window is the first one 600 pixels wide or more (launch_probe)."
} >"$results/splash.md"
cat "$results/splash.md"
