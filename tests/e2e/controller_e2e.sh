#!/usr/bin/env bash
# A game controller as the pointer: the game, with a virtual controller of
# SDL's plugged in (controller_probe), steered from here as a player holds
# the stick: the pointer goes onto the gate, A opens the gate room; a
# controller pulled out in the middle of a press lets the press go; one
# plugged in anew is picked up, and B opens the start room's pop-up menu,
# whose "Beenden" A chooses: exit code 0.
# Usage: controller_e2e.sh CONTROLLER_PROBE GAME_DIR BUILTIN_PICTURE_DIR
set -u
probe=$(readlink -f "$1")
gamedir=$(readlink -f "$2")
pics="$3"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import convert compare xdpyinfo
need_rooms Bei_Brunnen_und_Tor Brunnen Tor
unset GDK_SCALE PRALO_SCALE PRALO_FULLSCREEN

start_display 1024x768
room_places 1
mkfifo "$work/pad"
(cd "$gamedir" && PRALO_MODULE_DIR="$gamedir" exec "$probe" <"$work/pad") >"$work/out.txt" 2>&1 &
game_pid=$!
exec 4>"$work/pad"
pad() { echo "$*" >&4; }
await_window PRALO
start_room
# SDL's numbers: axis 0 and 1 the left stick; buttons 0 A, 1 B, 6 start.
pointer() {
  local loc
  loc=$(xdotool getmouselocation)
  px=${loc#x:}; px=${px%% *}
  py=${loc#*y:}; py=${py%% *}
}
# Holds the stick towards (x, y), less the nearer it gets, until the pointer is there.
steer() {
  local tx="$1" ty="$2" dx dy ax ay
  for _ in $(seq 400); do
    pointer
    dx=$((tx - px)) dy=$((ty - py))
    if [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]; then
      pad axis 0 0; pad axis 1 0
      return 0
    fi
    ax=$(awk -v d="$dx" 'BEGIN { a = d < 0 ? -d : d; if (a <= 2) { print 0; exit }
      v = 0.32 + (a > 150 ? 0.68 : a / 150 * 0.68); printf "%d", (d < 0 ? -v : v) * 32767 }')
    ay=$(awk -v d="$dy" 'BEGIN { a = d < 0 ? -d : d; if (a <= 2) { print 0; exit }
      v = 0.32 + (a > 150 ? 0.68 : a / 150 * 0.68); printf "%d", (d < 0 ? -v : v) * 32767 }')
    pad axis 0 "$ax"; pad axis 1 "$ay"
    sleep 0.03
  done
  pad axis 0 0; pad axis 1 0
  fail "the stick did not bring the pointer to $tx,$ty (it is at $px,$py)"
}
press() { pad button "$1" 1; sleep 0.15; pad button "$1" 0; sleep 0.2; }

# From the middle of the start room onto the gate; A goes in.
xdotool mousemove $((sx + 100)) $((sy + 400))
sleep 0.3
steer $((sx + 312)) $((sy + 260))
press 0
expect_room Tor "$rx" "$ry" 640 160 0 0
# Back by the d-pad: down onto the way back (buttons 11-14 up, down, left, right).
pointer
before=$py
pad button 12 1; sleep 0.6; pad button 12 0
pointer
[ $((py - before)) -gt 50 ] || fail "the d-pad held down for 0.6 s moved the pointer from y $before to $py"
steer $((rx + 320)) $((ry + 460))
press 0
start_room

# A held down on the fountain, then the controller pulled out: the press
# ends there, a click, and the fountain shows.
steer $((sx + 532)) $((sy + 332))
pad button 0 1
sleep 0.3
pad unplug
expect_room Brunnen "$rx" "$ry" 640 480 0 0
# Plugged in again, it is picked up: back, then B for the pop-up menu.
pad plug
sleep 0.5
steer $((rx + 320)) $((ry + 455))
press 0
start_room
steer $((sx + 300)) $((sy + 100))
press 1
sleep 0.3
kill -0 "$game_pid" 2>/dev/null || fail "B ended the game"
steer $((sx + 320)) $((sy + 110))
press 0
ends_with_0 "\"Beenden\" chosen with A"
echo "controller end-to-end: ok"
exit 0
