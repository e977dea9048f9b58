#!/usr/bin/env bash
# The game on native Wayland: weston (its X11 backend with the pixman
# renderer, nested in Xvfb, whose screenshots show weston's output) and
# SDL_VIDEODRIVER=wayland with no X display. The start room at the centre of
# the one window, a walk by clicks, the pop-up menu opened by a right click
# and "Beenden" ending the game with exit code 0; SIGTERM ends it with 0 too,
# in a room and with the menu open.
# Usage: wayland_e2e.sh PRALO BUILTIN_PICTURE_DIR
set -u
game=$(readlink -f "$1")
pics="$2"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb weston xdotool xwininfo import convert compare xdpyinfo
need_rooms Bei_Brunnen_und_Tor Brunnen Tor
unset GDK_SCALE PRALO_SCALE PRALO_FULLSCREEN

start_display 1280x1024
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 --socket=pralo-wayland --idle-time=0 \
  >"$work/weston.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  [ -S "$XDG_RUNTIME_DIR/pralo-wayland" ] && xwininfo -root -children | grep -q '"Weston Compositor' && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/pralo-wayland" ] || fail "weston did not start: $(tail -n 3 "$work/weston.log")"
# Where weston's output lies on the X screen; the rooms' places within it.
out=$(xwininfo -root -children | grep '"Weston Compositor' | head -1 | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | head -1)
ox=${out#*+}; ox=${ox%+*}; oy=${out##*+}
scr_w=1024 scr_h=768
room_places 1
sx=$((sx + ox)) sy=$((sy + oy)) rx=$((rx + ox)) ry=$((ry + oy))

play() {
  (cd "$(dirname "$game")" && exec env -u DISPLAY WAYLAND_DISPLAY=pralo-wayland SDL_VIDEODRIVER=wayland "$game") \
    >"$work/out.txt" 2>&1 &
  game_pid=$!
  for _ in $(seq $((window_wait * 5))); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended during start-up"
    shows "$pics/ROOM_Bei_Brunnen_und_Tor.bmp" "$sx" "$sy" 632 472 4 4 && break
    sleep 0.2
  done
  start_room
}
# weston takes the X pointer's place when it enters its window, so each
# click comes from outside; it draws the pointer into its output, so the
# pointer then rests in a corner of the backdrop, away from the rooms.
click_at() {
  xdotool mousemove $((ox + 1024 + 100)) $((oy + 768 + 100))
  sleep 0.1
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool click "${3:-1}"
  sleep 0.1
  xdotool mousemove $((ox + 4)) $((oy + 4))
}

play
click_at $((sx + 532)) $((sy + 332))
expect_room Brunnen "$rx" "$ry" 640 480 0 0
click_at $((rx + 320)) $((ry + 455))
start_room
click_at $((sx + 312)) $((sy + 260))
expect_room Tor "$rx" "$ry" 640 160 0 0
click_at $((rx + 320)) $((ry + 460))
start_room
# The pop-up menu is a window of the game's own, drawn into the one window.
quit_game
# Xlib's compose file is not Wayland's business: its keyboard library would complain.
grep -q xkbcommon "$work/out.txt" && fail "the keyboard library complains: $(grep xkbcommon "$work/out.txt")"

# SIGTERM in a room ends the game as "Beenden" does.
play
click_at $((sx + 532)) $((sy + 332))
expect_room Brunnen "$rx" "$ry" 640 480 0 0
kill -TERM "$game_pid"
ends_with_0 SIGTERM
# And with the pop-up menu open.
play
click_at $((sx + 300)) $((sy + 100)) 3
sleep 0.4
kill -0 "$game_pid" 2>/dev/null || fail "the right click ended the game"
kill -TERM "$game_pid"
ends_with_0 "SIGTERM with the pop-up menu open"
# No compositor to be had: a German message and exit code 1, at once.
env -u DISPLAY WAYLAND_DISPLAY=no-such-compositor SDL_VIDEODRIVER=wayland "$game" >"$work/o" 2>"$work/e"
rc=$?
[ "$rc" -eq 1 ] && grep -q Bildschirm "$work/e" || fail "without a compositor: exit code $rc, $(cat "$work/e")"
echo "wayland end-to-end: ok"
exit 0
