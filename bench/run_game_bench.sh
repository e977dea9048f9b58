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
bare() { "$probe" "$1" "$2" 600 -- "$build/bench/bare_floor" "$3"; }
game() { in_data "$probe" "$1" "$2" 600 -- ./pralo; }
for i in $(seq "$rounds"); do
  b=$(bare 0.2 0.3 2); g=$(game 0.2 0.3)
  echo "$b" | field map_ms >>"$tmp/bare_map"; echo "$g" | field map_ms >>"$tmp/game_map"
  echo "$b" | field map_cpu_ms >>"$tmp/bare_cpu0"; echo "$g" | field map_cpu_ms >>"$tmp/game_cpu0"
done
# Idle: the start room once its bird song has ended, 10 s each, interleaved.
birds=$(soxi -D "$build/game/vogel.wav" 2>/dev/null || echo 38)
settle=$(awk "BEGIN{print int($birds) + 2}")
for i in 1 2 3; do
  b=$(bare 1 10 20); g=$(game "$settle" 10)
  echo "$b" | field cpu_percent >>"$tmp/bare_idle"; echo "$g" | field cpu_percent >>"$tmp/game_idle"
  echo "$b" | field peak_rss_mb >>"$tmp/bare_rss"; echo "$g" | field peak_rss_mb >>"$tmp/game_rss"
done
{
  heading "Game benchmark, SDL_AUDIODRIVER=dummy"
  row "launch -> start room mapped (the first window at least 600 wide; ms, $rounds rounds)" bare_map game_map "<= 1.5 x floor + 50 ms"
  row "launch CPU until then (ms, the threads' scheduler time)" bare_cpu0 game_cpu0 "<= 2 x floor" 2
  row "idle CPU in the start room, ${settle} s after launch (the bird song is ${birds%.*} s; % of a core from the threads' scheduler time, 3 x 10 s)" \
    bare_idle game_idle "<= 1.1 x floor (1.2 x with the 10 ms timer)" 1.1
  row "peak resident memory (MB)" bare_rss game_rss "<= 30 MB at the start room"
  echo
  echo "Floor: bare SDL window, audio opened as the game does, a loop waking for a 10 ms deadline (timeout rounded up)."
} >"$results/game.md"
cat "$results/game.md"
