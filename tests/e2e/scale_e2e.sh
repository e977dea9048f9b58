#!/usr/bin/env bash
# Whole-factor scaling in the real program: bad factors are refused before
# any window opens; at factor 2 the start room is 1264 x 944, shows exactly
# the factor-1 picture with every pixel doubled, takes clicks at doubled
# places and shows 64 x 64 cursors; the factor follows the desktop and never
# pushes the rooms off the screen.
# Usage: scale_e2e.sh PRALO CURSOR_PROBE BUILTIN_PICTURE_DIR
set -u
game=$(readlink -f "$1")
probe=$(readlink -f "$2")
pics="$3"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import convert compare xdpyinfo
need_rooms Bei_Brunnen_und_Tor Brunnen
unset GDK_SCALE PRALO_SCALE

# Refused: exit code 2, a message on stderr, nothing on stdout, no display needed.
for bad in 0 -1 -3 17 99999999999 abc 2x "" " 2"; do
  env -u DISPLAY "$game" --scale "$bad" >"$work/o" 2>"$work/e"
  rc=$?
  [ "$rc" -eq 2 ] || fail "--scale \"$bad\": exit code $rc, not 2"
  [ -s "$work/e" ] && [ ! -s "$work/o" ] || fail "--scale \"$bad\": no message on stderr only"
done
env -u DISPLAY "$game" --scale >/dev/null 2>&1; [ $? -eq 2 ] || fail "--scale without a value is not refused"
env -u DISPLAY "$game" --bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "an unknown option is not refused"
for opt in --help --version; do
  out=$(env -u DISPLAY "$game" "$opt" 2>"$work/e") || fail "$opt: exit code $?"
  [ -n "$out" ] && [ ! -s "$work/e" ] || fail "$opt: no answer on stdout"
done
env -u DISPLAY "$game" --version | grep -q '^PRALO [0-9]' || fail "--version does not name PRALO and its version"

# The start room's window: its size as WxH.
room_size() {
  local id
  id=$(xdotool search --onlyvisible --name '^PRALO$' | head -1)
  xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p'
}
# Starts the game with ARGS and waits for its start room.
play() {
  start_game "$(dirname "$game")" "$@"
  await_window PRALO
  sleep 0.3
}

# Factor 1 on a screen too small for 2: the reference picture, then the fallbacks.
start_display 1024x768
play
room_places 1
start_room
import -display "$disp" -window root -crop "632x472+$sx+$sy" +repage "$work/one.png"
quit_game
PRALO_SCALE=zwei play
grep -q PRALO_SCALE "$work/out.txt" || fail "PRALO_SCALE=zwei gives no warning"
[ "$(room_size)" = "632x472" ] || fail "PRALO_SCALE=zwei: the start room is $(room_size), not the automatic 632x472"
quit_game
play --scale 2
grep -q 'Faktor 1' "$work/out.txt" || fail "a factor too large for the screen gives no warning"
[ "$(room_size)" = "632x472" ] || fail "--scale 2 on 1024 x 768: the start room is $(room_size)"
quit_game

# Factor 2, forced.
start_display 2048x1536
scale=2
play --scale 2
room_places 2
[ "$(room_size)" = "1264x944" ] || fail "--scale 2: the start room is $(room_size), not 1264x944"
convert "$work/one.png" -sample 200% "$work/two_expected.png"
import -display "$disp" -window root -crop "1264x944+$sx+$sy" +repage "$work/two.png"
ae=$(compare -metric AE "$work/two.png" "$work/two_expected.png" null: 2>&1)
[ "${ae%% *}" = "0" ] || fail "factor 2 is not factor 1 with doubled pixels: $ae pixels differ"
xdotool mousemove $((sx + 2 * 532)) $((sy + 2 * 332)); sleep 0.3
cur=$("$probe")
[ "${cur% *}" = "64 64 0 0" ] || fail "the UP cursor at factor 2 is not 64 x 64 with its hot spot at 0,0: $cur"
convert "$pics/ROOM_Brunnen.bmp" -sample 200% "$work/brunnen2.png"
click_at $((sx + 2 * 532)) $((sy + 2 * 332))
expect_pic() {
  for _ in $(seq 30); do shows "$@" && return 0; sleep 0.1; done
  fail "the screen does not show $1 at $2,$3"
}
expect_pic "$work/brunnen2.png" "$rx" "$ry" 1280 960 0 0
click_at $((rx + 2 * 320)) $((ry + 2 * 455))
expect_pic "$work/two_expected.png" "$sx" "$sy" 1264 944 0 0
quit_game

# The desktop's own factor: GDK_SCALE, and Xft.dpi where it is not set.
GDK_SCALE=2 play
[ "$(room_size)" = "1264x944" ] || fail "GDK_SCALE=2: the start room is $(room_size)"
quit_game
if command -v xrdb >/dev/null; then
  echo 'Xft.dpi: 200' | xrdb -nocpp -merge
  play
  [ "$(room_size)" = "1264x944" ] || fail "Xft.dpi 200: the start room is $(room_size)"
  quit_game
fi
# Too large a factor: the largest that fits, 3 on 2048 x 1536.
play --scale 4
scale=3
room_places 3
[ "$(room_size)" = "1896x1416" ] || fail "--scale 4 on 2048 x 1536: the start room is $(room_size), not 1896x1416"
grep -q 'Faktor 3' "$work/out.txt" || fail "--scale 4 on 2048 x 1536 gives no warning"
quit_game
echo "scale end-to-end: ok"
exit 0
