#!/usr/bin/env bash
# The whole game in one fullscreen window on a 1920 x 1080 X server: bad
# options refused, no display refused at once, the start room centred at
# factor 2 with black around it, clicks at the scaled places, Alt+Enter and
# F11 to the multi-window desktop and back with the room on top, the focus
# and the sound going on, and the same state pictured both ways the same,
# pixel for pixel, with the found notes window and an error report open;
# on a screen smaller than a room, factor 1 and a warning.
# Usage: fullscreen_e2e.sh PRALO BUILTIN_PICTURE_DIR
set -u
game=$(readlink -f "$1")
pics="$2"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import convert compare xdpyinfo sox
need_rooms Bei_Brunnen_und_Tor Brunnen Trees Tor
unset GDK_SCALE PRALO_SCALE PRALO_FULLSCREEN

# Refused before any window opens: exit code 2 and a message on stderr.
refused() {
  local what="$1"
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" >"$work/o" 2>"$work/e"
  local rc=$?
  [ "$rc" -eq 2 ] || fail "$what: exit code $rc, not 2"
  [ -s "$work/e" ] && [ ! -s "$work/o" ] || fail "$what: no message on stderr only"
}
refused "--fullscreen --window" "$game" --fullscreen --window
refused "--window -f" "$game" --window -f
refused "--window-mode=kiosk" "$game" --window-mode=kiosk
refused "--window-mode without a value" "$game" --window-mode
refused "--window-mode=window --fullscreen" "$game" --window-mode=window --fullscreen
# No display at all: the German message and exit code 1 at once, whatever is asked.
for args in "" "--fullscreen" "--window"; do
  t0=$(date +%s%N)
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$game" $args >"$work/o" 2>"$work/e"
  rc=$?
  ms=$((($(date +%s%N) - t0) / 1000000))
  [ "$rc" -eq 1 ] || fail "no display ($args): exit code $rc, not 1"
  grep -q "Bildschirm" "$work/e" || fail "no display ($args): no German message: $(cat "$work/e")"
  [ "$ms" -lt 1000 ] || fail "no display ($args): it took $ms ms to give up"
done

mkdir "$work/data"
for f in "$(dirname "$game")"/*; do
  case "$(basename "$f")" in C.wav|C.WAV|pralo) ;; *) ln -s "$f" "$work/data/" ;; esac
done
start_display 1920x1080
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
scale=2
room_places 2
# A garbage PRALO_FULLSCREEN: a warning, and the default; --fullscreen then wins.
PRALO_FULLSCREEN=ja start_game "$work/data" --fullscreen --scale 2
await_window PRALO
grep -q PRALO_FULLSCREEN "$work/out.txt" || fail "PRALO_FULLSCREEN=ja gives no warning"

# One window, the screen's size.
windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | sort; }
for _ in $(seq 50); do [ "$(windows | wc -l)" -eq 1 ] && break; sleep 0.1; done
[ "$(windows | wc -l)" -eq 1 ] || fail "fullscreen shows $(windows | wc -l) windows, not one"
geom=$(xdotool getwindowgeometry "$(windows)" | sed -n 's/.*Geometry: //p')
[ "$geom" = "1920x1080" ] || fail "the fullscreen window is $geom"
convert "$pics/ROOM_Bei_Brunnen_und_Tor.bmp" -sample 200% "$work/start2.png"
convert "$pics/ROOM_Brunnen.bmp" -sample 200% "$work/brunnen2.png"
convert "$pics/ROOM_Trees.bmp" -sample 200% "$work/trees2.png"
expect_pic() {
  for _ in $(seq $((room_wait * 10))); do shows "$@" && return 0; sleep 0.1; done
  [ -n "${PRALO_E2E_SHOTS:-}" ] && cp "$work/shot.png" "$PRALO_E2E_SHOTS/failed.png"
  fail "the screen does not show $1 at $2,$3"
}
expect_pic "$work/start2.png" "$sx" "$sy" 1264 944 8 8
# Black around the room, once the splash's film window has gone too.
black_around() {
  import -display "$disp" -window root "$work/shot.png"
  for p in "10,10" "$((sx - 4)),540" "1910,1070" "960,$((sy + 950))"; do
    c=$(convert "$work/shot.png" -format "%[pixel:p{$p}]" info:)
    case "$c" in black|"srgb(0,0,0)"|"gray(0)") ;; *) return 1 ;; esac
  done
}
for _ in $(seq $((room_wait * 5))); do black_around && break; sleep 0.2; done
black_around || fail "not black around the room at $p: $c"

# The mix of the last second is not silence.
sounding() {
  sleep 1
  rms=$(recent_rms 1)
  awk -v r="$rms" 'BEGIN { exit !(r > 0.001) }'
}
# Into the fountain at the scaled place of its click area.
click_at $((sx + 2 * 532)) $((sy + 2 * 332))
expect_pic "$work/brunnen2.png" "$rx" "$ry" 1280 960 0 0
sounding || fail "the ambience does not play in the fountain (RMS $rms)"

# To the desktop of windows and back, twice each way, by both keys.
focused() { xdotool getwindowfocus getwindowname 2>/dev/null; }
for key in alt+Return F11; do
  xdotool key "$key"
  for _ in $(seq 50); do [ "$(windows | wc -l)" -ge 2 ] && break; sleep 0.1; done
  [ "$(windows | wc -l)" -ge 2 ] || fail "$key does not give the windows back"
  expect_pic "$work/brunnen2.png" "$rx" "$ry" 1280 960 0 0
  for _ in $(seq 30); do [ "$(focused)" = "Brunnen" ] && break; sleep 0.1; done
  [ "$(focused)" = "Brunnen" ] || fail "after $key the focus is on \"$(focused)\", not the fountain"
  sounding || fail "after $key the ambience stopped (RMS $rms)"
  xdotool key "$key"
  for _ in $(seq 50); do [ "$(windows | wc -l)" -eq 1 ] && break; sleep 0.1; done
  [ "$(windows | wc -l)" -eq 1 ] || fail "$key does not go back to one window"
  expect_pic "$work/brunnen2.png" "$rx" "$ry" 1280 960 0 0
  sounding || fail "back in fullscreen the ambience stopped (RMS $rms)"
done
# Clicks still land: back to the start room.
click_at $((rx + 2 * 320)) $((ry + 2 * 455))
expect_pic "$work/start2.png" "$sx" "$sy" 1264 944 8 8

# The same state, pictured in fullscreen and as windows: each window's area
# the same, pixel for pixel.
same_both_ways() {
  local what="$1" id g x y w h ae n=0
  sleep 0.5
  import -display "$disp" -window root "$work/one.png"
  xdotool key alt+Return
  for _ in $(seq $((room_wait * 10))); do
    sleep 0.3
    import -display "$disp" -window root "$work/many.png"
    n=0
    for id in $(windows); do
      g=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print w "x" h "+" x "+" y}')
      convert "$work/one.png" -crop "$g" +repage "$work/a.png"
      convert "$work/many.png" -crop "$g" +repage "$work/b.png"
      ae=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)
      [ "${ae%% *}" = "0" ] || { n=-1; break; }
      n=$((n + 1))
    done
    [ "$n" -ge 2 ] && break
  done
  [ "$n" -ge 2 ] || fail "$what: a window differs between fullscreen and windows ($g: $ae pixels)"
  xdotool key alt+Return
  for _ in $(seq 50); do [ "$(windows | wc -l)" -eq 1 ] && break; sleep 0.1; done
}

# The found notes window over the trees: its frame drawn by the game.
click_at $((sx + 2 * 612)) $((sy + 2 * 340))
expect_pic "$work/trees2.png" "$rx" "$ry" 1280 960 0 0
click_at $((rx + 2 * 236)) $((ry + 2 * 384))
sleep 1
same_both_ways "the notes over the trees"
import -display "$disp" -window root "$work/notes.png"
# Closed by its own close box: the trees show whole again.
click_at $(((960 - 319) / 2 * 2 + 2 * 311)) $(((540 - 100) / 2 * 2 - 2 * 9))
expect_pic "$work/trees2.png" "$rx" "$ry" 1280 960 0 0

# The gate without its note sound "C.wav": the error report.
click_at $((rx + 2 * 16)) $((ry + 2 * 336))
# The notes button shows in the start room now, until the pointer moves over the picture.
xdotool mousemove $((sx + 2 * 300)) $((sy + 2 * 100)) mousemove $((sx + 2 * 302)) $((sy + 2 * 102))
expect_pic "$work/start2.png" "$sx" "$sy" 1264 944 8 8
click_at $((sx + 2 * 312)) $((sy + 2 * 260))
sleep 1.5
same_both_ways "the error report over the gate"
[ -n "${PRALO_E2E_SHOTS:-}" ] && cp "$work/one.png" "$work/notes.png" "$PRALO_E2E_SHOTS/"
# Return answers the box; the game goes on, back to the start room and out.
kill -0 "$game_pid" 2>/dev/null || fail "the game ended with its error report"
xdotool key Return
sleep 0.5
click_at $((rx + 2 * 320)) $((ry + 2 * 460))
expect_pic "$work/start2.png" "$sx" "$sy" 1264 944 8 8
quit_game

# A screen smaller than a room: factor 1, the room unscrolled and cut where
# the screen ends, a warning; clicks still reach what shows.
start_display 600x400
small_screen() {
  start_game "$work/data" "$@"
  await_window PRALO
  for _ in $(seq 30); do grep -q "kleiner als ein Raum" "$work/out.txt" && break; sleep 0.1; done
  grep -q "kleiner als ein Raum" "$work/out.txt" || fail "$*: no warning of the small screen"
}
# As windows of their own, each room centred on the screen, as everywhere.
scale=1
room_places 1
small_screen
expect_room Bei_Brunnen_und_Tor 0 0 600 400 $((4 - sx)) $((4 - sy))
click_at $((sx + 532)) $((sy + 332))
expect_room Brunnen 0 0 600 400 $((-rx)) $((-ry))
# The fountain's way back lies off the screen; the keys end the game.
xdotool key ctrl+q
ends_with_0 Ctrl+Q
# In one window: the desktop of one room from its top left corner.
small_screen --fullscreen
[ "$(windows | wc -l)" -eq 1 ] && [ "$(xdotool getwindowgeometry "$(windows)" | sed -n 's/.*Geometry: //p')" = 600x400 ] ||
  fail "a small screen in fullscreen: not one window of its size"
sx=4 sy=4
expect_room Bei_Brunnen_und_Tor 4 4 596 396 4 4
quit_game
echo "fullscreen end-to-end: ok"
exit 0
