#!/usr/bin/env bash
# The real game under Xvfb: the start room comes up centred, clicks move
# through several rooms and back, the cursor over a click area is the
# registered one, and "Beenden" from the pop-up menu ends it with exit code 0.
# Usage: game_e2e.sh PRALO CURSOR_PROBE BUILTIN_PICTURE_DIR
set -u
game=$(readlink -f "$1")
probe=$(readlink -f "$2")
pics="$3"
for tool in Xvfb xdotool import convert compare xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
for room in Bei_Brunnen_und_Tor Brunnen Turm1 Turm2; do
  [ -f "$pics/ROOM_$room.bmp" ] || { echo "SKIP: room picture ROOM_$room.bmp not made yet"; exit 77; }
done
. "$(dirname "$0")/common.sh"
start_xvfb 150 220
export DISPLAY=$disp SDL_AUDIODRIVER=dummy
xdotool mousemove 1000 700
(cd "$(dirname "$game")" && exec "$game") >"$work/out.txt" 2>&1 &
game_pid=$!
for _ in $(seq 150); do
  xdotool search --name '^PRALO$' >/dev/null 2>&1 && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended during start-up"
  sleep 0.1
done
xdotool search --name '^Anwendungsfehler$' >/dev/null 2>&1 && fail "start-up failed (last-resort report)"
xdotool search --name '^PRALO$' >/dev/null 2>&1 || fail "the start room did not come up"

# Windows are centred on the 1024 x 768 screen.
sx=$(((1024 - 632) / 2)); sy=$(((768 - 472) / 2))
rx=$(((1024 - 640) / 2)); ry=$(((768 - 480) / 2))

# Whether the screen at (x, y) shows w x h pixels of a picture from (px, py).
shows() {
  local pic="$1" x="$2" y="$3" w="$4" h="$5" px="$6" py="$7" ae
  import -display "$disp" -window root "$work/shot.png" 2>/dev/null || return 1
  convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/a.png"
  convert "$pic" -crop "${w}x${h}+${px}+${py}" +repage "$work/b.png"
  ae=$(compare -metric AE -fuzz 2% "$work/a.png" "$work/b.png" null: 2>&1)
  ae=${ae%% *}
  [ "${ae%.*}" -le 20 ] 2>/dev/null
}
# Waits up to 3 s for the screen to show a room.
expect_room() {
  local name="$1" x="$2" y="$3" w="$4" h="$5" px="$6" py="$7"
  for _ in $(seq 30); do
    shows "$pics/ROOM_$name.bmp" "$x" "$y" "$w" "$h" "$px" "$py" && return 0
    sleep 0.1
  done
  fail "the screen does not show $name at $x,$y"
}
start_room() { expect_room Bei_Brunnen_und_Tor "$sx" "$sy" 632 472 4 4; }
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool click "${3:-1}"
}

# The start room, centred, its picture centred in it.
start_room

# The cursor: the registered UP arrow over both forward areas, LEFT elsewhere, the arrow on the bare picture.
cursor_at() { xdotool mousemove "$1" "$2"; sleep 0.2; "$probe"; }
up1=$(cursor_at $((sx + 532)) $((sy + 332)))
up2=$(cursor_at $((sx + 312)) $((sy + 260)))
left=$(cursor_at $((sx + 20)) $((sy + 340)))
bare=$(cursor_at $((sx + 300)) $((sy + 100)))
[ "$up1" = "$up2" ] || fail "two areas with cursor 8 show different cursors: $up1 / $up2"
[ "${up1% *}" = "32 32 0 0" ] || fail "the UP cursor is not 32 x 32 with its hot spot at 0,0: $up1"
[ "$up1" != "$left" ] || fail "UP and LEFT look the same"
[ "$up1" != "$bare" ] || fail "the bare picture shows the UP cursor"
[ "$left" != "$bare" ] || fail "the bare picture shows the LEFT cursor"

# Into the fountain and back.
click_at $((sx + 532)) $((sy + 332))
expect_room Brunnen "$rx" "$ry" 640 480 0 0
click_at $((rx + 320)) $((ry + 455))
start_room
# The tower, its stairs, the stairs' exit back to the tower, and back to the start.
click_at $((sx + 20)) $((sy + 340))
expect_room Turm1 "$sx" "$sy" 632 472 0 0
click_at $((sx + 247)) $((sy + 285))
expect_room Turm2 "$rx" "$ry" 640 480 0 0
click_at $((rx + 320)) $((ry + 455))
expect_room Turm1 "$sx" "$sy" 632 472 0 0
click_at $((sx + 610)) $((sy + 370))
start_room

# "Beenden" from the pop-up menu, which opens at the pointer.
click_at $((sx + 300)) $((sy + 100)) 3
sleep 0.4
kill -0 "$game_pid" 2>/dev/null || fail "the right click ended the game"
click_at $((sx + 300 + 20)) $((sy + 100 + 10))
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "Beenden did not end the game"
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "game end-to-end: ok"
exit 0
