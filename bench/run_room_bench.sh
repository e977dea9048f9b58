#!/usr/bin/env bash
# Click -> next room presented, in process, forward (first visits and visits
# again) and back (the room a way back uncovers), at the factors 1, 2 and 3,
# each against its floor (bench/room_floor.cpp: bare SDL windows of that
# size, a hidden ready one shown / the top one hidden and the one beneath
# repainted), floor and game run in turn; and the memory the game holds at
# the start room, while the melody and the film play, after every window and
# after the modules rested. Under Xvfb, with SDL's disk audio driver.
# Usage: bench/run_room_bench.sh BUILD_DIR [ROUNDS] [START_MS]
#        (writes bench/results/rooms.md)
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-9}
start=${3:-1500}
here=$(cd "$(dirname "$0")" && pwd)
XVFB_SCREEN=2048x1536x24
. "$here/common.sh"
# One run of the game's tour at factor $1; with $2 = 1 also the memory after the rest.
game() {
  (cd "$build/game" && PRALO_SCALE=$1 "$build/bench/room_bench" 400 "$start" 1 "$2") >"$tmp/out" 2>"$tmp/err" ||
    { echo "room_bench failed: $(grep -v 'GLib\|^$\|CRITICAL' "$tmp/err" | tail -3)" >&2; return 1; }
  for v in first again back; do
    awk -F'[= ]' -v v=$v '$4 == v {print $6}' "$tmp/out" | median >>"$tmp/game${1}_$v"
  done
  if [ "$2" = 1 ]; then
    for f in rss_start_mb rss_melody_mb rss_film_mb rss_tour_mb rss_end_mb end_anon_mb end_file_mb; do
      field $f <"$tmp/out" >>"$tmp/$f"
    done
    sed -n 's/^modules=//p' "$tmp/out" >>"$tmp/modules"
  fi
}
floor() {
  local out
  out=$("$build/bench/room_floor" "$1" 30)
  echo "$out" | field forward_ms >>"$tmp/floor${1}_forward"
  echo "$out" | field back_ms >>"$tmp/floor${1}_back"
}
for i in $(seq "$rounds"); do
  for s in 1 2 3; do
    floor $s
    game $s "$([ $s = 1 ] && echo 1 || echo 0)"
  done
done
ratio_of() { ratio "$(median <"$tmp/$1")" "$(median <"$tmp/$2")"; }
# The target cell: at factors 2 and 3 a room change within 1.5 x a full-window repaint of that size.
scaled() { [ "$1" = 1 ] || echo "<= 1.5, $(within "$(ratio_of "$2" "$3")" 1.5)"; }
{
  echo "# Room changes ($(date -u '+%Y-%m-%d %H:%M UTC'), Xvfb $XVFB_SCREEN, $(nproc) cores, SDL_AUDIODRIVER=disk, load $load0 -> $(load))"
  echo
  echo "In process (bench/room_bench.cpp): $start ms in the start room, then a tour of all 24 windows with the ways back, 400 ms between clicks;"
  echo "each cell is min / median / max over $rounds rounds of the round's median move; floor (bench/room_floor.cpp, 30 moves each way) and game run in turn at each factor."
  echo
  echo "| Figure | floor | game | ratio | target |"
  echo "|---|---|---|---|---|"
  for s in 1 2 3; do
    echo "| factor $s: forward, first visit (ms) | $(spread <"$tmp/floor${s}_forward") | $(spread <"$tmp/game${s}_first") | $(ratio_of game${s}_first floor${s}_forward) | $(scaled $s game${s}_first floor${s}_forward) |"
    echo "| factor $s: forward, visit again (ms) | $(spread <"$tmp/floor${s}_forward") | $(spread <"$tmp/game${s}_again") | $(ratio_of game${s}_again floor${s}_forward) | $(scaled $s game${s}_again floor${s}_forward) |"
    echo "| factor $s: back (ms) | $(spread <"$tmp/floor${s}_back") | $(spread <"$tmp/game${s}_back") | $(ratio_of game${s}_back floor${s}_back) | $(scaled $s game${s}_back floor${s}_back) |"
    echo "| factor $s: back against forward (first visit), game | | | $(ratio_of game${s}_back game${s}_first) | <= 1.3, $(within "$(ratio_of game${s}_back game${s}_first)" 1.3) |"
  done
  echo
  echo "| Memory at factor 1 (resident, MB; $rounds rounds) | game | target |"
  echo "|---|---|---|"
  echo "| at the start room, before the first click | $(spread <"$tmp/rss_start_mb") | <= 2 x the bare window's (bench/results/game.md), or the reason |"
  echo "| while the melody below the gate plays | $(spread <"$tmp/rss_melody_mb") | |"
  echo "| while the film in the field plays | $(spread <"$tmp/rss_film_mb") | |"
  echo "| after all 24 windows | $(spread <"$tmp/rss_tour_mb") | |"
  echo "| back in the start room, the modules rested ($(( $(sed -n 's/.*kModuleRest = \([0-9]*\).*/\1/p' "$here/../platform/media/module.h") / 1000 )) s) | $(spread <"$tmp/rss_end_mb") | <= 45, $(within "$(median <"$tmp/rss_end_mb")" 45) |"
  echo "| of that, the heap and other memory of its own (RssAnon) | $(spread <"$tmp/end_anon_mb") | |"
  echo "| of that, pages of files and shared memory (RssFile + RssShmem) | $(spread <"$tmp/end_file_mb") | |"
  echo
  echo "Modules still loaded at the end: $(sort -u "$tmp/modules" | paste -sd' ')."
} | tee "$results/rooms.md"
