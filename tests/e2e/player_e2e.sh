#!/usr/bin/env bash
# What a player meets from the first moment, played from outside.
#   bare:    the splash "Bitte warten..." stands 1 to 2 s with its film moving
#            below it, a click on it ends it at once, a program path of 64
#            characters gets none, a start with no sound card writes
#            nothing on stderr, and Ctrl+Q ends the game.
#   openbox: the splash's film window has no frame, no task-bar entry and lies
#            above the splash; the found notes come back when minimised from
#            outside and never keep the focus from the room on top; Alt+F4 in
#            the upper hut and Ctrl+Q in a room end the game with exit code 0
#            and nothing sounds on; an error report during start-up has a
#            task-bar entry of its own.
#   mutter:  a walk of ten moves and the found notes shown by a pick-up leave
#            no window demanding attention.
# Usage: player_e2e.sh PRALO MAP_WATCH WM_CLOSE BUILTIN_PICTURE_DIR bare|openbox|mutter
set -u
game=$(readlink -f "$1")
map_watch=$(readlink -f "$2")
wm_close=$(readlink -f "$3")
pics="$4"
mode="$5"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool xprop xwininfo import convert compare xdpyinfo
case "$mode" in openbox) need_tools openbox ;; mutter) need_tools mutter dbus-run-session ;; esac
need_rooms Bei_Brunnen_und_Tor Brunnen Trees Turm1 schilder hut hut_u hut_o
now_ms() { date +%s%3N; }

start_display 1024x768
room_places 1
case "$mode" in
  openbox) start_wm ;;
  mutter)
    XDG_CONFIG_HOME="$work/config" dbus-run-session mutter --x11 --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "mutter did not start"
    ;;
esac

# Every window mapped on the root and gone again, with its time.
watch_maps() {
  : >"$work/maps"
  "$map_watch" >"$work/maps" &
  watch_pid=$!
  for _ in $(seq 50); do grep -q ready "$work/maps" && return 0; sleep 0.1; done
  fail "the map watcher did not start"
}
stop_watch() { kill "$watch_pid" 2>/dev/null; wait "$watch_pid" 2>/dev/null; }
# The time a window named NAME was mapped, and the time it went.
mapped_at() { awk -v n="$1" '$2 == "map" && substr($0, index($0, $4)) == n {print $1; exit}' "$work/maps"; }
gone_at() {
  local id
  id=$(awk -v n="$1" '$2 == "map" && substr($0, index($0, $4)) == n {print $3; exit}' "$work/maps")
  [ -n "$id" ] && awk -v i="$id" '$2 == "gone" && $3 == i {print $1; exit}' "$work/maps"
}
await_map() {
  for _ in $(seq $((window_wait * 20))); do
    [ -n "$(mapped_at "$1")" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$1\""
    sleep 0.05
  done
  fail "no window \"$1\" was mapped"
}
# The first visible window whose name matches PATTERN, once there is one; empty after the wait.
visible_window() {
  local id
  for _ in $(seq $((window_wait * 20))); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
}
end_game() {
  quit_game
  [ -s "$work/out.txt" ] && fail "the game wrote: $(cat "$work/out.txt")"
  return 0
}

if [ "$mode" = bare ]; then
  # No sound card here and no driver named: whatever SDL and the sound
  # libraries find, nothing of it may reach the player's terminal.
  unset SDL_AUDIODRIVER
  watch_maps
  start_game "$(dirname "$game")"
  await_map "Bitte warten..."
  await_map P.avi
  film=$(xdotool search --name '^P\.avi$' | head -1)
  [ -n "$film" ] || fail "no film window"
  eval "$(xwininfo -id "$film" | awk '/Absolute upper-left X/ {print "fx=" $4} /Absolute upper-left Y/ {print "fy=" $4}
                                        /Width/ {print "fw=" $2} /Height/ {print "fh=" $2}')"
  import -display "$disp" -window root "$work/f1.png" 2>/dev/null
  sleep 0.3
  import -display "$disp" -window root "$work/f2.png" 2>/dev/null
  await_window PRALO
  start_room
  stop_watch
  shown=$(( $(gone_at "Bitte warten...") - $(mapped_at "Bitte warten...") ))
  echo "the splash stood $shown ms"
  [ "$shown" -ge 1000 ] && [ "$shown" -le 2400 ] || fail "the splash stood $shown ms, not 1 to 2 s"
  # The film moves: two pictures 0.3 s apart differ inside its window, which touches the splash.
  for f in f1 f2; do convert "$work/$f.png" -crop "${fw}x${fh}+${fx}+${fy}" +repage "$work/$f-film.png"; done
  moved=$(compare -metric AE "$work/f1-film.png" "$work/f2-film.png" null: 2>&1)
  [ "${moved%% *}" -gt 100 ] 2>/dev/null || fail "the film did not move in its window ($moved pixels differ)"
  splash=$(xwininfo -root -tree | awk '/"Bitte warten..."/ {print $1; exit}')
  [ "$fy" -eq $(((scr_h - 269) / 2 + 269)) ] || fail "the film window at y $fy does not touch the splash's lower edge"
  end_game

  # A click on the splash ends it at once.
  export SDL_AUDIODRIVER=dummy
  watch_maps
  start_game "$(dirname "$game")"
  await_map "Bitte warten..."
  sleep 0.3
  clicked=$(now_ms)
  xdotool mousemove $((scr_w / 2)) $((scr_h / 2 - 40)) click 1
  await_window PRALO
  start_room
  stop_watch
  took=$(( $(gone_at "Bitte warten...") - clicked ))
  echo "the splash went $took ms after the click"
  [ "$took" -le 100 ] || fail "the splash went $took ms after the click"
  end_game

  # Without the splash nothing waits: the start room is the first window.
  long="$work/$(printf 'p%.0s' $(seq 64))"
  mkdir -p "$long"
  cp "$game" "$long/pralo"
  game_dir=$(dirname "$game")
  watch_maps
  started=$(now_ms)
  (cd "$game_dir" && exec "$long/pralo") >"$work/out.txt" 2>&1 &
  game_pid=$!
  await_window PRALO
  start_room
  stop_watch
  [ -z "$(mapped_at "Bitte warten...")" ] || fail "a splash came with a program path of ${#long} characters"
  took=$(( $(mapped_at PRALO) - started ))
  echo "without the splash the start room came after $took ms"
  [ "$took" -lt 1000 ] || fail "without the splash the start room came only after $took ms"
  # Alone on the X server the game hears Ctrl+Q itself.
  end_by_keys ctrl+q quiet
fi

if [ "$mode" = openbox ]; then
  start_game "$(dirname "$game")"
  film=$(visible_window '^P\.avi$')
  [ -n "$film" ] || fail "no film window under openbox"
  splash=$(xdotool search --name '^Bitte warten\.\.\.$' | head -1)
  sleep 0.2
  extents=$(xprop -id "$film" _NET_FRAME_EXTENTS)
  case "$extents" in *"= 0, 0, 0, 0") ;; *) fail "the film window has a frame: $extents" ;; esac
  xprop -id "$film" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the film window is in the task bar"
  order=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*' | while read -r id; do
    [ $((id)) -eq "$film" ] && echo film
    [ $((id)) -eq "$splash" ] && echo splash
  done | tr '\n' ' ')
  [ "$order" = "splash film " ] || fail "the film window is not above the splash (bottom first: $order)"
  await_window PRALO
  start_room
  end_game

  # The found notes and the keyboard; Alt+F4 in the upper hut, under its loop.
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
  start_game "$(dirname "$game")"
  await_window PRALO
  start_room
  click_at $((sx + 612)) $((sy + 340))
  expect_room Trees "$rx" "$ry" 640 480 0 0
  click_at $((rx + 236)) $((ry + 384))
  notes=$(visible_window '^Gefundene Zettel$')
  [ -n "$notes" ] || fail "no found notes window after the pick-up"
  focus_is_not_notes() {
    for _ in $(seq 20); do
      [ "$(xdotool getwindowfocus)" != "$notes" ] && return 0
      sleep 0.1
    done
    fail "$1: the found notes window has the focus"
  }
  focus_is_not_notes "after the pick-up"
  # Minimised from outside: back within a second.
  xdotool windowminimize "$notes"
  back=
  for _ in $(seq 10); do
    sleep 0.1
    xwininfo -id "$notes" | grep -q IsViewable && ! xprop -id "$notes" _NET_WM_STATE | grep -q HIDDEN && { back=1; break; }
  done
  [ -n "$back" ] || fail "the found notes window minimised from outside did not come back within 1 s"
  # Pressed on, it has the focus; leaving the trees gives it to the start room, now on top.
  eval "$(xwininfo -id "$notes" | awk '/Absolute upper-left X/ {print "nx=" $4} /Absolute upper-left Y/ {print "ny=" $4}')"
  click_at $((nx + 300)) $((ny + 50))
  for _ in $(seq 20); do [ "$(xdotool getwindowfocus)" = "$notes" ] && break; sleep 0.1; done
  click_at $((rx + 16)) $((ry + 300))
  # The notes button shows on the start room until the pointer crosses its picture.
  home=
  for _ in $(seq $((room_wait * 5))); do
    xdotool mousemove $((sx + 300)) $((sy + 100)) mousemove $((sx + 304)) $((sy + 104))
    shows "$pics/ROOM_Bei_Brunnen_und_Tor.bmp" "$sx" "$sy" 632 150 4 4 && { home=1; break; }
    sleep 0.1
  done
  [ -n "$home" ] || fail "leaving the trees does not lead to the start room"
  focus_is_not_notes "after leaving the trees"
  for _ in $(seq 20); do [ "$(xdotool getwindowfocus getwindowname)" = PRALO ] && break; sleep 0.1; done
  [ "$(xdotool getwindowfocus getwindowname)" = PRALO ] || fail "after leaving the trees the focus is not on the start room"
  xwininfo -id "$notes" | grep -q IsViewable || fail "the found notes went away with the trees"
  "$wm_close" "$notes"
  for _ in $(seq 30); do xwininfo -id "$notes" | grep -q IsViewable || break; sleep 0.1; done
  xwininfo -id "$notes" | grep -q IsViewable && fail "the found notes window did not close"
  # Up to the hut: Alt+F4 there ends the game, and its loop with it.
  click_at $((sx + 20)) $((sy + 340))
  expect_room Turm1 "$sx" "$sy" 632 472 0 0
  click_at $((sx + 16)) $((sy + 350))
  expect_room schilder "$rx" "$ry" 640 480 0 0
  click_at $((rx + 24)) $((ry + 360))
  expect_room hut "$rx" "$ry" 640 480 0 0
  click_at $((rx + 348)) $((ry + 348))
  expect_room hut_u "$rx" "$ry" 640 480 0 0
  click_at $((rx + 356)) $((ry + 24))
  expect_room hut_o "$rx" "$ry" 640 480 0 0
  sleep 1.5
  end_by_keys alt+F4

  # Ctrl+Q in a room.
  start_game "$(dirname "$game")"
  await_window PRALO
  start_room
  click_at $((sx + 532)) $((sy + 332))
  expect_room Brunnen "$rx" "$ry" 640 480 0 0
  end_by_keys ctrl+q quiet

  # An error report during start-up has its own task-bar entry.
  export SDL_AUDIODRIVER=dummy
  mkdir "$work/data"
  for f in "$(dirname "$game")"/*; do
    case "$(basename "$f")" in vogel.wav|pralo) ;; *) ln -s "$f" "$work/data/" ;; esac
  done
  start_game "$work/data"
  box=$(visible_window '^PRALO$')
  [ -n "$box" ] || fail "no error report for the missing vogel.wav"
  xprop -id "$box" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the start-up error report has no task-bar entry"
  xprop -id "$box" WM_TRANSIENT_FOR | grep -q 'window id' && fail "the start-up error report belongs to another window"
  xdotool windowactivate --sync "$box" key Return
  await_window PRALO
  start_room
  end_game
fi

if [ "$mode" = mutter ]; then
  no_attention() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do
      xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q DEMANDS_ATTENTION &&
        fail "$1: \"$(xdotool getwindowname "$id")\" demands attention"
    done
    return 0
  }
  start_game "$(dirname "$game")"
  await_window PRALO
  start_room
  for _ in 1 2 3 4 5; do
    click_at $((sx + 532)) $((sy + 332))
    expect_room Brunnen "$rx" "$ry" 640 480 0 0
    click_at $((rx + 320)) $((ry + 455))
    start_room
  done
  sleep 0.5
  no_attention "after ten moves"
  # The found notes come up over the trees without the focus, and stay open
  # over the start room.
  click_at $((sx + 612)) $((sy + 340))
  expect_room Trees "$rx" "$ry" 640 480 0 0
  click_at $((rx + 236)) $((ry + 384))
  [ -n "$(visible_window '^Gefundene Zettel$')" ] || fail "no found notes window after the pick-up"
  sleep 0.5
  no_attention "after the pick-up"
  click_at $((rx + 16)) $((ry + 300))
  # Between the notes button, which shows now, and the notes.
  expect_room Bei_Brunnen_und_Tor "$sx" $((sy + 50)) 632 100 4 54
  sleep 0.5
  no_attention "back in the start room"
  end_game
fi
echo "player end-to-end ($mode): ok"
exit 0
