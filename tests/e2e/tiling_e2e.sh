#!/usr/bin/env bash
# The game with --window under a tiling window manager (i3): one window,
# which i3 sizes as it likes; the rooms centred in it at the largest whole
# factor that fits, and clicks still landing after ten re-shows of each room.
# Usage: tiling_e2e.sh PRALO BUILTIN_PICTURE_DIR
set -u
game=$(readlink -f "$1")
pics="$2"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb i3 xdotool xwininfo xprop import convert compare xdpyinfo
need_rooms Bei_Brunnen_und_Tor Brunnen
unset GDK_SCALE PRALO_SCALE PRALO_FULLSCREEN

start_display 1024x768
printf 'font pango:monospace 8\nfocus_follows_mouse no\n' >"$work/i3.conf"
start_wm i3 -c "$work/i3.conf"

start_game "$(dirname "$game")" --window
await_window PRALO
sleep 0.5
ids=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null)
[ "$(echo "$ids" | grep -c .)" -eq 1 ] || fail "--window shows $(echo "$ids" | grep -c .) windows, not one"
# i3 tiles the window; the desktop of 640 x 480 stands centred in it.
geometry() {
  local g
  g=$(xwininfo -id "$ids")
  wx=$(echo "$g" | awk '/Absolute upper-left X/ {print $4}')
  wy=$(echo "$g" | awk '/Absolute upper-left Y/ {print $4}')
  ww=$(echo "$g" | awk '/Width:/ {print $2}')
  wh=$(echo "$g" | awk '/Height:/ {print $2}')
  f=$((ww / 640 < wh / 480 ? ww / 640 : wh / 480))
  [ "$f" -ge 1 ] || f=1
  rx=$((wx + (ww - 640 * f) / 2)) ry=$((wy + (wh - 480 * f) / 2))
  sx=$((rx + 4 * f)) sy=$((ry + 4 * f))
}
for _ in $(seq 30); do geometry; [ "$ww" -gt 640 ] && break; sleep 0.1; done
[ "$ww" -gt 800 ] && [ "$wh" -gt 600 ] || fail "i3 did not tile the window: ${ww}x${wh}"
[ "$f" -eq 1 ] || fail "a ${ww}x${wh} window shows the rooms at factor $f"
start_room
for round in $(seq 10); do
  click_at $((sx + 532)) $((sy + 332))
  expect_room Brunnen "$rx" "$ry" 640 480 0 0
  click_at $((rx + 320)) $((ry + 455))
  start_room
  geometry
done
[ "$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | grep -c .)" -eq 1 ] || fail "more than one window after the walk"
quit_game
echo "tiling end-to-end: ok"
exit 0
