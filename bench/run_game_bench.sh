#!/usr/bin/env bash
# The game beside the bare SDL floor, measured in one run under Xvfb:
# launch -> start room mapped, idle CPU in the start room (no sound), peak memory.
# Usage: bench/run_game_bench.sh BUILD_DIR  (writes bench/results/game.md)
set -eu
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
probe="$build/bench/launch_probe"
. "$here/common.sh"
: >/tmp/gb_bare; : >/tmp/gb_game
for i in 1 2 3 4 5; do
  "$probe" 0.2 0.5 600 -- "$build/bench/toolkit_bench" bare 3 | field map_ms >>/tmp/gb_bare
  (cd "$build/game" && "$probe" 0.2 0.5 600 -- ./pralo) | field map_ms >>/tmp/gb_game
done
bare_map=$(median </tmp/gb_bare); game_map=$(median </tmp/gb_game)
bare=$("$probe" 1 10 600 -- "$build/bench/toolkit_bench" bare 20)
game=$(cd "$build/game" && "$probe" 8 10 600 -- ./pralo)
bare_cpu=$(echo "$bare" | field cpu_percent); game_cpu=$(echo "$game" | field cpu_percent)
bare_rss=$(echo "$bare" | field peak_rss_mb); game_rss=$(echo "$game" | field peak_rss_mb)
mkdir -p "$here/results"
{
  echo "# Game benchmark ($(date -u +%Y-%m-%d), Xvfb, $(nproc) cores, SDL_AUDIODRIVER=dummy)"
  echo
  echo "| Figure | bare SDL window + 10 ms loop | game (start room) | ratio | target |"
  echo "|---|---|---|---|---|"
  echo "| launch -> first window mapped (ms, median of 5) | $bare_map | $game_map | $(awk "BEGIN{printf \"%.2f\", $game_map/$bare_map}") | <= 1.5 x bare + 50 ms |"
  echo "| idle CPU, 10 s after the bird song (% of a core) | $bare_cpu | $game_cpu | $(awk "BEGIN{b=$bare_cpu; if (b<=0) b=0.001; printf \"%.2f\", $game_cpu/b}") | <= 1.2 x bare |"
  echo "| peak resident memory (MB) | $bare_rss | $game_rss | | <= 80 MB |"
} | tee "$here/results/game.md"
