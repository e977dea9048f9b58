#!/usr/bin/env bash
# Click -> next room presented, in process, first visits and visits again,
# and the memory the game holds, under Xvfb. Given a second build (say of
# main), both run interleaved in one go: new, old, new, old ...
# Usage: bench/run_room_bench.sh BUILD_DIR [OLD_BUILD_DIR] [ROUNDS] [START_MS]
#        (writes bench/results/rooms.md)
set -eu
build=$(cd "${1:-build}" && pwd)
old=${2:-}
[ -n "$old" ] && old=$(cd "$old" && pwd)
rounds=${3:-5}
start=${4:-1500}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
# One run of the game's tour; its lines into $tmp/<tag>_first, _again, _rss0, _rss1.
run() {  # tag build
  (cd "$2/game" && "$2/bench/room_bench" 400 "$start") >"$tmp/out" 2>"$tmp/err" ||
    { echo "room_bench failed in $2: $(tail -3 "$tmp/err")" >&2; return 1; }
  awk -F'[= ]' '/visit=first/ {print $6}' "$tmp/out" | median >>"$tmp/$1_first"
  awk -F'[= ]' '/visit=again/ {print $6}' "$tmp/out" | median >>"$tmp/$1_again"
  field rss_start_mb <"$tmp/out" >>"$tmp/$1_rss0"
  field rss_end_mb <"$tmp/out" >>"$tmp/$1_rss1"
}
for i in $(seq "$rounds"); do
  run new "$build"
  [ -n "$old" ] && run old "$old"
done
cell() { if [ -s "$tmp/$1" ]; then spread <"$tmp/$1"; else echo "-"; fi; }
mkdir -p "$here/results"
{
  echo "# Room changes ($(date -u '+%Y-%m-%d %H:%M UTC'), Xvfb, $(nproc) cores, SDL_AUDIODRIVER=dummy, load $load0 -> $(load))"
  echo
  echo "In process (bench/room_bench.cpp): $start ms in the start room, then a tour out to every part of the map and back, twice, 400 ms between clicks;"
  echo "each cell is min / median / max over $rounds runs of the run's median.${old:+ Old build: $old, run interleaved.}"
  echo
  echo "| Figure | this build | old build | target |"
  echo "|---|---|---|---|"
  echo "| click -> next room presented, first visit (ms) | $(cell new_first) | $(cell old_first) | <= 2 ms |"
  echo "| click -> next room presented, visit again (ms) | $(cell new_again) | $(cell old_again) | keep |"
  echo "| peak resident memory at the start room, before the first click (MB) | $(cell new_rss0) | $(cell old_rss0) | <= 30 MB |"
  echo "| resident memory after the tour (MB) | $(cell new_rss1) | $(cell old_rss1) | <= 60 MB, flat |"
} | tee "$here/results/rooms.md"
