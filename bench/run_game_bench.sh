#!/usr/bin/env bash
# The game beside the bare SDL floor (a window, the sound card opened the
# game's way, a loop that wakes for a 10 ms deadline), measured interleaved
# in one run under Xvfb: floor, game, floor, game ...
# Usage: bench/run_game_bench.sh BUILD_DIR [ROUNDS] (writes bench/results/game.md)
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-9}
here=$(cd "$(dirname "$0")" && pwd)
probe="$build/bench/launch_probe"
. "$here/common.sh"
bare() { "$probe" "$1" "$2" 600 -- "$build/bench/bare_floor" "${@:3}"; }
# No splash, as the figure is meant: the program under a path of 64
# characters or more shows none.
nosplash="$tmp/$(printf 'p%.0s' $(seq 64))"
mkdir -p "$nosplash" && cp "$build/game/pralo" "$nosplash/pralo"
game() { in_data "$probe" "$1" "$2" 600 -- "$nosplash/pralo"; }
for i in $(seq "$rounds"); do
  b=$(bare 0.2 0.3 2); g=$(game 0.2 0.3)
  echo "$b" | field map_ms >>"$tmp/bare_map"; echo "$g" | field map_ms >>"$tmp/game_map"
  echo "$b" | field map_cpu_ms >>"$tmp/bare_cpu0"; echo "$g" | field map_cpu_ms >>"$tmp/game_cpu0"
  echo "$b" | field peak_rss_mb >>"$tmp/bare_rss"; echo "$g" | field peak_rss_mb >>"$tmp/game_rss"
done
# Idle: the start room a little after launch, its ambience playing, against
# the floor playing the same sound the same way ahead; 5 s each, interleaved.
# A second floor keeps the game's lead (5 ms slices, one device buffer
# ahead), as short as a click's sound must start: the first wakes half as
# often, since it lets the sound start up to 23 ms later.
for i in $(seq "$rounds"); do
  b=$(bare 1 5 20 "loop=$build/game/vogel.wav"); g=$(game 2 5)
  l=$(bare 1 5 20 "loop=$build/game/vogel.wav" tick=5 lead=512)
  echo "$b" | field cpu_percent >>"$tmp/bare_idle"; echo "$g" | field cpu_percent >>"$tmp/game_idle"
  echo "$b" | field wakes_per_s >>"$tmp/bare_wakes"; echo "$g" | field wakes_per_s >>"$tmp/game_wakes"
  echo "$l" | field cpu_percent >>"$tmp/lead_idle"; echo "$l" | field wakes_per_s >>"$tmp/lead_wakes"
done
{
  heading "Game benchmark, SDL_AUDIODRIVER=$SDL_AUDIODRIVER"
  row "launch -> start room mapped, no splash (the first window at least 600 wide; ms, $rounds rounds)" bare_map game_map "<= 1.5 x floor + 50 ms"
  row "launch CPU until then (ms, the threads' scheduler time)" bare_cpu0 game_cpu0 "<= 2 x floor" 2
  row "idle CPU in the start room, its ambience playing (% of a core from the threads' scheduler time, $rounds x 5 s from 2 s after launch)" \
    bare_idle game_idle "<= 1.1 x floor" 1.1
  row "the threads' wakes a second then (times put on a CPU)" bare_wakes game_wakes ""
  row "idle CPU as above, against the floor keeping the game's sound lead (5 ms slices, 512 frames ahead)" \
    lead_idle game_idle "<= 1.1 x floor" 1.1
  row "that floor's wakes a second" lead_wakes game_wakes ""
  row "peak resident memory at the start room, 0.5 s after it came (MB)" bare_rss game_rss "<= 2 x floor" 2
  echo
  echo "Floor: bare SDL window made with the game's hints (no OpenGL, no compose tables, no bus), the sound card opened after its picture, a loop waking for a 10 ms deadline (timeout rounded up); for idle it plays the ambience as a bare SDL game streams a WAV: converted by an SDL_AudioStream slice by slice, two device buffers ahead."
} >"$results/game.md"
cat "$results/game.md"
