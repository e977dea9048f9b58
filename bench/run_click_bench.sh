#!/usr/bin/env bash
# Click -> first audible sample at the sound output, from outside: SDL's disk
# audio driver writes each program's output to a file, and click_probe clicks
# and watches it. The game's click is the gate room's first key (a note);
# the floor plays the same kind of note straight into SDL's queue at the click.
# Usage: bench/run_click_bench.sh BUILD_DIR [ROUNDS] [CLICKS] (writes bench/results/click.md)
set -eu
build=$(cd "${1:-build}" && pwd)
rounds=${2:-3}
clicks=${3:-8}
. "$(dirname "$0")/common.sh"
# 12 ms per 512-frame buffer (11.6 ms of sound): the driver's default of 11 ms
# takes sound faster than it plays, so any program's queue would run dry.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=12
# Windows are centred on the 1024 x 768 screen: the start room (632 x 472) and a room of 640 x 480.
sx=196 sy=148 rx=192 ry=144
probe() { "$build/bench/click_probe" "$@" | field latency_ms; }
for i in $(seq "$rounds"); do
  SDL_DISKAUDIOFILE="$tmp/floor.raw" "$build/bench/bare_floor" 600 sound="$build/game/C.WAV" >/dev/null 2>&1 &
  pid=$!
  sleep 2
  probe "$tmp/floor.raw" 512 384 "$clicks" >>"$tmp/floor"
  kill $pid; wait $pid || true
  (cd "$build/game" && SDL_DISKAUDIOFILE="$tmp/game.raw" exec ./pralo) >/dev/null 2>&1 &
  pid=$!
  sleep 3
  xdotool mousemove $((sx + 312)) $((sy + 260)) sleep 0.2 click 1
  sleep 1.5
  probe "$tmp/game.raw" $((rx + 212)) $((ry + 348)) "$clicks" >>"$tmp/game"
  kill $pid; wait $pid || true
done
grep -v -- '^-1' "$tmp/floor" >"$tmp/floor_heard" || true
grep -v -- '^-1' "$tmp/game" >"$tmp/game_heard" || true
{
  heading "Click to sound benchmark, SDL_AUDIODRIVER=disk"
  row "click -> first sample above -60 dB at the output (ms, $rounds x $clicks clicks)" floor_heard game_heard "<= 25 ms"
  echo
  echo "Game median under 25 ms: $(within "$(median <"$tmp/game_heard")" 25). Clicks without a sound within 1 s:"
  echo "floor $(grep -c -- '^-1' "$tmp/floor" || true), game $(grep -c -- '^-1' "$tmp/game" || true)."
  echo "A buffer's samples count as played from the moment SDL's disk driver writes it, one after the other at"
  echo "44.1 kHz (bench/click_probe.cpp); each click waits for 300 ms of silence first."
} >"$results/click.md"
cat "$results/click.md"
