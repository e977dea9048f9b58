#!/usr/bin/env bash
# The real game on a desktop with a window manager (openbox): after every
# move the task bar lists only "PRALO" and the room on top has the input
# focus; a room shown again keeps its hints; the start room activated from
# outside gives way to the room the player stands in; the error report is a
# dialog that cannot be maximised or minimised away, whose close box
# continues the game. Without a window manager, the
# start room shows the standard arrow when no cursors were registered.
# Usage: desktop_e2e.sh PRALO CURSOR_PROBE WM_CLOSE BUILTIN_PICTURE_DIR
set -u
game=$(readlink -f "$1")
probe=$(readlink -f "$2")
wm_close=$(readlink -f "$3")
pics="$4"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool xprop import convert compare xdpyinfo openbox
need_rooms Bei_Brunnen_und_Tor Brunnen Turm1 Turm2

start_display 1024x768
start_wm
start_game "$(dirname "$game")"
await_window PRALO
room_places 1
start_room

# The names of our managed windows that a task bar lists, one a line.
taskbar() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || xdotool getwindowname "$id"
  done
}
focused() { xdotool getwindowfocus getwindowname 2>/dev/null; }
# After a move: one task-bar entry, "PRALO", and NAME has the input focus.
check_desktop() {
  local name="$1"
  for _ in $(seq 30); do
    [ "$(focused)" = "$name" ] && [ "$(taskbar)" = "PRALO" ] && return 0
    sleep 0.1
  done
  fail "after the move to $name: the focus is on \"$(focused)\", the task bar lists \"$(taskbar | tr '\n' ' ')\""
}

check_desktop PRALO
click_at $((sx + 532)) $((sy + 332))
expect_room Brunnen "$rx" "$ry" 640 480 0 0
check_desktop Brunnen
click_at $((rx + 320)) $((ry + 455))
start_room
check_desktop PRALO
# The fountain a second time: still out of the task bar.
click_at $((sx + 532)) $((sy + 332))
expect_room Brunnen "$rx" "$ry" 640 480 0 0
check_desktop Brunnen
xprop -id "$(xdotool search --name '^Brunnen$' | head -1)" _NET_WM_STATE | grep -q SKIP_TASKBAR ||
  fail "Brunnen shown again lost its skip-taskbar state"

# The task-bar button: the start room activated from outside while standing
# at the fountain. The fountain comes back on top with the focus, and works.
start_id=$(xdotool search --name '^PRALO$' | head -1)
xdotool windowactivate "$start_id" 2>/dev/null
sleep 0.5
expect_room Brunnen "$rx" "$ry" 640 480 0 0
check_desktop Brunnen
click_at $((rx + 320)) $((ry + 455))
start_room
check_desktop PRALO

# Up the tower and down again; leaving a room hands the focus to the one below.
for i in 1 2 3; do
  click_at $((sx + 20)) $((sy + 340))
  expect_room Turm1 "$sx" "$sy" 632 472 0 0
  check_desktop Turm1
  click_at $((sx + 247)) $((sy + 285))
  expect_room Turm2 "$rx" "$ry" 640 480 0 0
  check_desktop Turm2
  click_at $((rx + 320)) $((ry + 455))
  expect_room Turm1 "$sx" "$sy" 632 472 0 0
  check_desktop Turm1
  click_at $((sx + 610)) $((sy + 370))
  start_room
  check_desktop PRALO
done
quit_game

# A working folder without "vogel.wav": the error report during start-up.
mkdir "$work/data"
for f in "$(dirname "$game")"/*; do
  case "$(basename "$f")" in vogel.wav|pralo) ;; *) ln -s "$f" "$work/data/" ;; esac
done
# The error report's window: the one titled PRALO that is a dialog.
report() {
  local id
  for id in $(xdotool search --onlyvisible --name '^PRALO$' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG && { echo "$id"; return 0; }
  done
  return 1
}
await_report() {
  for _ in $(seq 100); do
    box=$(report) && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its error report"
    sleep 0.1
  done
  fail "no error report for the missing vogel.wav"
}
start_game "$work/data"
await_report
actions=$(xprop -id "$box" _NET_WM_ALLOWED_ACTIONS)
case "$actions" in *MAXIMIZE*) fail "the error report can be maximised: $actions" ;; esac
case "$actions" in *_NET_WM_ACTION_CLOSE*) ;; *) fail "the error report has no close box: $actions" ;; esac
xprop -id "$box" _MOTIF_WM_HINTS | grep -q '= 0x3, 0x24,' || fail "the error report asks for more than move and close"
# Before the start room is up no game window has a task-bar entry: the report gets its own.
xprop -id "$box" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the start-up error report has no task-bar entry"
# openbox offers minimising to every dialog whatever it asks; the box comes back at once.
xdotool windowminimize "$box"
sleep 0.5
for _ in $(seq 30); do
  [ "$(focused)" = PRALO ] && xprop -id "$box" _NET_WM_STATE | grep -qv _NET_WM_STATE_HIDDEN && break
  sleep 0.1
done
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && fail "the minimised error report stays hidden"
[ "$(focused)" = PRALO ] || fail "after minimising, the error report lost the focus to \"$(focused)\""
"$wm_close" "$box"
start_room
kill -0 "$game_pid" 2>/dev/null || fail "closing the error report ended the game"
report >/dev/null && fail "the error report is still open after its close box"
check_desktop PRALO
# The game goes on: into the fountain and back.
click_at $((sx + 532)) $((sy + 332))
expect_room Brunnen "$rx" "$ry" 640 480 0 0
click_at $((rx + 320)) $((ry + 455))
start_room
quit_game

# No window manager, no cursors registered: the start room shows the
# standard arrow, not the X server's own cursor that the bare screen shows.
kill "$wm_pid"; wait "$wm_pid" 2>/dev/null; wm_pid=
start_display 1024x768
root_cursor=$("$probe")
start_game "$work/data"
await_report
xdotool key Return
start_room
xdotool mousemove $((sx + 300)) $((sy + 100)); sleep 0.3
arrow=$("$probe")
[ "$arrow" != "$root_cursor" ] || fail "the start room shows the X server's cursor: $arrow"
quit_game
echo "desktop end-to-end: ok"
exit 0
