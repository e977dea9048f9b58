#!/usr/bin/env bash
# The real game under Xvfb: the start room comes up centred, clicks move
# through several rooms and back, the cursor over a click area is the
# registered one, and "Beenden" from the pop-up menu ends it with exit code 0.
# Usage: game_e2e.sh PRALO CURSOR_PROBE BUILTIN_PICTURE_DIR
set -u
game=$(readlink -f "$1")
probe=$(readlink -f "$2")
pics="$3"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import convert compare xdpyinfo
need_rooms Bei_Brunnen_und_Tor Brunnen Turm1 Turm2
start_display 1024x768
start_game "$(dirname "$game")"
await_window PRALO
xdotool search --name '^Anwendungsfehler$' >/dev/null 2>&1 && fail "start-up failed (last-resort report)"
room_places 1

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
quit_game
echo "game end-to-end: ok"
exit 0
