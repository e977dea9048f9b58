#!/usr/bin/env bash
# The splash, the film in the field and the found notes, played from outside:
# the splash window "Bitte warten..." stands during start-up and goes; the
# sphere in Flieger shows a moving film inside its panel, with its sound, and
# the panel closes by itself at the film's end; the note piece under the trees
# shows in the found notes window, and the fourth piece gives the whole note.
# Every move waits for the next room's picture, so a slow machine only takes
# longer. With "openbox" the same runs under that window manager, which frames
# every window it shows: clicks must still land where the player sees them.
# Usage: notes_film_e2e.sh PRALO WM_CLOSE BUILTIN_PICTURE_DIR [openbox]
set -u
game=$(readlink -f "$1")
wm_close=$(readlink -f "$2")
pics="$3"
wm="${4:-}"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool xprop xwininfo xev stdbuf import convert compare xdpyinfo sox ${wm:+openbox}
need_rooms Bei_Brunnen_und_Tor Trees Turm1 Turm2 Turm_oben regal schrank schilder hut hut_u hut_o Flieger
window_wait=120
room_wait=30

# The game's files, with a silent ambience: any sound in the field is the film's.
mkdir "$work/data"
for f in "$(dirname "$game")"/*; do
  case "$(basename "$f")" in vogel.wav|pralo) ;; *) ln -s "$f" "$work/data/" ;; esac
done
sox -n -r 44100 -c 2 -b 16 "$work/data/vogel.wav" trim 0 38

start_display 1024x768
[ -n "$wm" ] && start_wm
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
# Each window that comes up, with its caption, noted as it comes: the splash
# stands only while start-up runs. A window manager maps its frame on the
# root, with our window inside.
touch "$work/clients"
(stdbuf -oL xev -root -event substructure | while read -r line; do
  case "$line" in
    MapNotify*) mapped=1 ;;
    *"window 0x"*)
      [ -n "${mapped:-}" ] || continue
      id=${line#*window }
      id=${id%%,*}
      # One call, the window's or its first named child's id and name: the
      # splash is short-lived, and the notes must keep up with it.
      named=$(xwininfo -children -id "$id" 2>/dev/null | grep -o '0x[0-9a-f]* "[^"]*"' | head -n 1)
      echo "${named:-$id}" >>"$work/clients"
      mapped=
      ;;
  esac
done) &
spy_pid=$!
# xev has no sign of being ready; it needs far less than this.
sleep 1
start_game "$work/data"
await_window PRALO
room_places 1
start_room
# The splash came up under its caption, and is gone with the start room up.
# The notes lag behind the screen on a loaded machine.
for _ in $(seq $((window_wait * 10))); do
  splash=$(awk '/ "Bitte warten\.\.\."$/ {print $1; exit}' "$work/clients")
  [ -n "$splash" ] && break
  grep -q PRALO "$work/clients" && break
  sleep 0.1
done
[ -n "$splash" ] || fail "no splash window during start-up; the windows were: $(cut -d' ' -f2- "$work/clients" | tr '\n' ' ')"
for _ in $(seq 100); do
  xwininfo -id "$splash" >/dev/null 2>&1 || break
  sleep 0.1
done
xwininfo -id "$splash" >/dev/null 2>&1 && fail "the splash window is still there with the start room up"
kill "$spy_pid" 2>/dev/null

# The start room with its notes button hidden: the button shows after the
# piece under the trees was found, and hides once the pointer moves over the
# picture.
back_home() {
  for _ in $(seq $((room_wait * 5))); do
    xdotool mousemove $((sx + 300)) $((sy + 100)) mousemove $((sx + 304)) $((sy + 104))
    shows "$pics/ROOM_Bei_Brunnen_und_Tor.bmp" "$sx" "$sy" 632 472 4 4 && return 0
    sleep 0.1
  done
  fail "the screen does not show the start room"
}
# Moves: click at a room's point, then wait for the next room's picture.
go() {
  local x="$1" y="$2" next="$3"
  click_at "$x" "$y"
  case "$next" in
    Bei_Brunnen_und_Tor) back_home ;;
    Turm1) expect_room Turm1 "$sx" "$sy" 632 472 0 0 ;;
    *) expect_room "$next" "$rx" "$ry" 640 480 0 0 ;;
  esac
}

# The found notes window: its client area on the screen (nx, ny), or nothing.
notes_window() {
  local id
  id=$(xdotool search --onlyvisible --name '^Gefundene Zettel$' 2>/dev/null | head -1)
  [ -n "$id" ] || return 1
  nx=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
  ny=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
  notes_id=$id
  # Alone on the X server, the game draws the window's frame itself: a
  # border of 3 and a caption of 15 + 1 around the client area.
  if [ -z "$wm" ]; then
    wx=$nx wy=$ny
    nx=$((nx + 3)) ny=$((ny + 19))
  fi
}
await_notes() {
  for _ in $(seq $((window_wait * 10))); do
    notes_window && return 0
    sleep 0.1
  done
  fail "no found notes window after the pick-up"
}
close_notes() {
  # Through the window manager's close, as its close box does; alone, by the
  # close box of the game's own frame, at the right of its caption.
  if [ -n "$wm" ]; then
    "$wm_close" "$notes_id"
  else
    click_at $((wx + 314)) $((wy + 10))
  fi
  for _ in $(seq $((window_wait * 10))); do
    notes_window || return 0
    sleep 0.1
  done
  fail "the found notes window does not close"
}
# Pixels of the screen area X Y W H that differ from the notes window's own
# background (its column 318 lies beyond every picture).
off_background() {
  local x="$1" y="$2" w="$3" h="$4" bg ae
  import -display "$disp" -window root "$work/shot.png" 2>/dev/null || fail "no screenshot"
  bg=$(convert "$work/shot.png" -format "%[pixel:p{$((nx + 318)),$((ny + 50))}]" info:)
  convert "$work/shot.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/a.png"
  convert -size "${w}x${h}" "xc:$bg" "$work/b.png"
  ae=$(compare -metric AE -fuzz 2% "$work/a.png" "$work/b.png" null: 2>&1)
  echo "${ae%% *}"
}
# Waits for the notes window to show what `check` says; a new window may paint late.
expect_notes() {
  local what="$1" check="$2"
  for _ in $(seq $((room_wait * 5))); do
    $check && return 0
    sleep 0.2
  done
  fail "the found notes window does not show $what"
}
# Piece 1 alone: its own columns 0-63 drawn, the places of the others (79-317) empty.
piece1_alone() {
  [ "$(off_background "$nx" "$ny" 64 100)" -gt 500 ] && [ "$(off_background $((nx + 79)) "$ny" 239 100)" -eq 0 ]
}
# The whole note: opaque over 8-307, where the pieces' keyed white would show
# the background, and nothing in columns 0-7 and 308-317, which the pieces cover.
whole_note() {
  [ "$(off_background $((nx + 8)) "$ny" 300 100)" -ge 29700 ] &&
    [ "$(off_background "$nx" "$ny" 8 100)" -eq 0 ] && [ "$(off_background $((nx + 308)) "$ny" 10 100)" -eq 0 ]
}

# Piece 1 under the trees.
go $((sx + 612)) $((sy + 340)) Trees
click_at $((rx + 236)) $((ry + 384))
await_notes
expect_notes "piece 1 alone" piece1_alone
close_notes
go $((rx + 16)) $((ry + 336)) Bei_Brunnen_und_Tor

# The field: the film plays in the panel, which covers the whole room.
go $((sx + 20)) $((sy + 340)) Turm1
go $((sx + 16)) $((sy + 350)) schilder
go $((rx + 24)) $((ry + 360)) hut
go $((rx + 16)) $((ry + 350)) Flieger
audio_bytes() { stat -c %s "$work/audio.raw"; }
# One second of the mix (float, stereo, 44.1 kHz) from byte FROM; its RMS.
rms_from() {
  local from="$1" bytes=$((44100 * 8))
  for _ in $(seq $((window_wait * 10))); do
    [ $(($(audio_bytes) - from)) -ge $bytes ] && break
    sleep 0.1
  done
  tail -c +$((from + 1)) "$work/audio.raw" | head -c $bytes >"$work/second.raw"
  sox -t f32 -r 44100 -c 2 "$work/second.raw" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}
before=$(audio_bytes)
quiet=$(rms_from $((before > 44100 * 8 ? before - 44100 * 8 : 0)))
awk -v r="$quiet" 'BEGIN { exit !(r < 0.001) }' || fail "the field is not quiet before the film (RMS $quiet)"
click_at $((rx + 376)) $((ry + 330))
clicked=$(audio_bytes)
for _ in $(seq $((room_wait * 10))); do
  shows "$pics/ROOM_Flieger.bmp" "$rx" "$ry" 640 480 0 0 || break
  sleep 0.1
done
shows "$pics/ROOM_Flieger.bmp" "$rx" "$ry" 640 480 0 0 && fail "the sphere did not open the panel"
# Two screenshots a second apart: the film moves inside the panel, the rest
# of the screen stands still. A starved game may skip a second: a few tries.
differ() {
  local x="$1" y="$2" w="$3" h="$4" ae
  convert "$work/one.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/a.png"
  convert "$work/two.png" -crop "${w}x${h}+${x}+${y}" +repage "$work/b.png"
  ae=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)
  echo "${ae%% *}"
}
moved=
for _ in 1 2 3 4 5; do
  import -display "$disp" -window root "$work/one.png" 2>/dev/null
  sleep 1
  import -display "$disp" -window root "$work/two.png" 2>/dev/null
  for f in one two; do
    convert "$work/$f.png" -fill black -draw "rectangle $rx,$ry $((rx + 639)),$((ry + 479))" "$work/$f-out.png"
  done
  outside=$(compare -metric AE "$work/one-out.png" "$work/two-out.png" null: 2>&1)
  [ "${outside%% *}" = 0 ] || fail "the screen changed outside the panel (${outside%% *} pixels)"
  [ "$(differ "$rx" "$ry" 640 480)" -gt 1000 ] && { moved=1; break; }
done
[ -n "$moved" ] || fail "the film does not move in the panel"
# The film's sound fades in over its first second.
sound=$(rms_from $((clicked + 44100 * 8 * 2)))
awk -v r="$sound" 'BEGIN { exit !(r > 0.01) }' || fail "no film sound in the mix (RMS $sound)"
# The film is 13 s long; the panel goes within a second of its end.
room_wait=60 expect_room Flieger "$rx" "$ry" 640 480 0 0

# Piece 4 in the upper hut, then pieces 3 and 2 up the tower: the last one
# opens the window with the whole note.
go $((rx + 620)) $((ry + 400)) hut
go $((rx + 348)) $((ry + 348)) hut_u
go $((rx + 356)) $((ry + 24)) hut_o
click_at $((rx + 336)) $((ry + 224))
await_notes
close_notes
go $((rx + 348)) $((ry + 464)) hut_u
go $((rx + 320)) $((ry + 460)) hut
go $((rx + 620)) $((ry + 360)) schilder
go $((rx + 616)) $((ry + 360)) Turm1
go $((sx + 247)) $((sy + 285)) Turm2
go $((rx + 324)) $((ry + 108)) Turm_oben
go $((rx + 600)) $((ry + 250)) regal
go $((rx + 16)) $((ry + 240)) schrank
click_at $((rx + 208)) $((ry + 468))
await_notes
close_notes
go $((rx + 624)) $((ry + 240)) regal
click_at $((rx + 396)) $((ry + 344))
await_notes
expect_notes "the whole note" whole_note
close_notes

# Back down to the start room and out.
go $((rx + 608)) $((ry + 240)) Turm_oben
go $((rx + 436)) $((ry + 460)) Turm2
go $((rx + 320)) $((ry + 456)) Turm1
go $((sx + 610)) $((sy + 370)) Bei_Brunnen_und_Tor
quit_game
echo "notes and film end-to-end: ok"
exit 0
