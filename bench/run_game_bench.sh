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
tmp=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
load0=$(load)
bare() { "$probe" "$1" "$2" 600 -- "$build/bench/bare_floor" "$3"; }
game() { (cd "$build/game" && "$probe" "$1" "$2" 600 -- ./pralo); }
for i in $(seq "$rounds"); do
  b=$(bare 0.2 0.3 2); g=$(game 0.2 0.3)
  echo "$b" | field map_ms >>"$tmp/bare_map"; echo "$g" | field map_ms >>"$tmp/game_map"
  echo "$b" | field map_cpu_ms >>"$tmp/bare_cpu0"; echo "$g" | field map_cpu_ms >>"$tmp/game_cpu0"
done
# Idle: the game after its bird song has ended (8 s), 10 s each, interleaved.
for i in 1 2 3; do
  b=$(bare 1 10 20); g=$(game 8 10)
  echo "$b" | field cpu_percent >>"$tmp/bare_idle"; echo "$g" | field cpu_percent >>"$tmp/game_idle"
  echo "$b" | field peak_rss_mb >>"$tmp/bare_rss"; echo "$g" | field peak_rss_mb >>"$tmp/game_rss"
done
row() {  # name floor-file game-file target
  printf '| %s | %s | %s | %s | %s |\n' "$1" "$(spread <"$tmp/$2")" "$(spread <"$tmp/$3")" \
    "$(ratio "$(median <"$tmp/$3")" "$(median <"$tmp/$2")")" "$4"
}
mkdir -p "$here/results"
{
  echo "# Game benchmark ($(date -u '+%Y-%m-%d %H:%M UTC'), Xvfb, $(nproc) cores, SDL_AUDIODRIVER=dummy, load $load0 -> $(load))"
  echo
  echo "Each cell is min / median / max; the ratio is of the medians. Floor: bare SDL window, audio opened as the game does, a loop waking for a 10 ms deadline (timeout rounded up)."
  echo
  echo "| Figure | floor | game (start room) | ratio | target |"
  echo "|---|---|---|---|---|"
  row "launch -> first window mapped (ms, $rounds rounds)" bare_map game_map "<= 1.5 x floor + 50 ms"
  row "launch CPU until then (ms, 10 ms ticks)" bare_cpu0 game_cpu0 "<= 2 x floor"
  row "idle CPU, after the bird song (% of a core, 3 x 10 s)" bare_idle game_idle "<= 1.1 x floor"
  row "peak resident memory (MB)" bare_rss game_rss "<= 30 MB at the start room"
} | tee "$here/results/game.md"
