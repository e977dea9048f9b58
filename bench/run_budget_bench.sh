#!/usr/bin/env bash
# What painting ahead costs and buys: resident memory at the start room
# against the times of room changes, for budgets of 0, 2, 4 and 8 rooms
# (the game's own is in shell/startup.h), the budgets run in turn in every
# round. In process (bench/room_bench.cpp, one tour, no rest at the end),
# at factor 1, under Xvfb with SDL's disk audio driver.
# Usage: bench/run_budget_bench.sh BUILD_DIR [ROUNDS] (writes bench/results/budget.md)
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
XVFB_SCREEN=2048x1536x24
. "$here/common.sh"
budgets="0 2 4 8"
for i in $(seq "$rounds"); do
  for b in $budgets; do
    (cd "$build/game" && "$build/bench/room_bench" 400 1500 1 0 "$b") >"$tmp/out" 2>"$tmp/err" ||
      { echo "room_bench failed: $(grep -v 'GLib\|^$\|CRITICAL' "$tmp/err" | tail -3)" >&2; exit 1; }
    for v in first again back; do
      awk -F'[= ]' -v v=$v '$4 == v {print $6}' "$tmp/out" | median >>"$tmp/${b}_$v"
    done
    field rss_start_mb <"$tmp/out" >>"$tmp/${b}_rss"
  done
done
{
  echo "# Painting ahead: budget against memory and room changes ($(date -u '+%Y-%m-%d %H:%M UTC'), Xvfb $XVFB_SCREEN, $(nproc) cores, SDL_AUDIODRIVER=disk, load $load0 -> $(load))"
  echo
  echo "bench/room_bench.cpp at factor 1: 1500 ms in the start room, one tour of all 24 windows with the ways back, 400 ms between clicks;"
  echo "each cell is min / median / max over $rounds rounds (of the round's median move), the budgets run in turn in every round."
  echo
  echo "| rooms painted ahead | resident at the start room (MB) | forward, first visit (ms) | forward, visit again (ms) | back (ms) |"
  echo "|---|---|---|---|---|"
  for b in $budgets; do
    echo "| $b | $(spread <"$tmp/${b}_rss") | $(spread <"$tmp/${b}_first") | $(spread <"$tmp/${b}_again") | $(spread <"$tmp/${b}_back") |"
  done
} | tee "$results/budget.md"
