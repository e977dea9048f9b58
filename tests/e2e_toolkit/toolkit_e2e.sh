#!/usr/bin/env bash
# Runs the toolkit demo under Xvfb: the window is centred, a click reaches the
# right control, the screenshot has the expected pixels, the busy arrow is the
# desktop theme's, closing exits with 0.
set -u
demo="$1"
probe="${2:-}"
. "$(dirname "$0")/../e2e/e2e_lib.sh"
start_display 1024x768
( "$demo" >"$work/out.txt" 2>&1; echo $? >"$work/rc" ) &
game_pid=$!
for _ in $(seq 100); do xdotool search --name '^Demo$' >/dev/null 2>&1 && break; sleep 0.1; done
pixel() { convert "$work/shot.png" -format "%[pixel:p{$1,$2}]" info:; }
shot() { import -display "$disp" -window root "$work/shot.png" || fail "no screenshot"; }
# Screenshots until (x, y) shows the colour; a loaded machine may paint late.
await() {
  for _ in $(seq 40); do
    shot
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    sleep 0.25
  done
  return 1
}
# Centred: the window's top left is at ((1024-320)/2, (768-200)/2) = (352, 284).
x0=352; y0=284
await $((x0 + 30)) $((y0 + 30)) "srgb(255,0,0)" || fail "red panel not at the centred place: $(pixel $((x0 + 30)) $((y0 + 30)))"
[ "$(pixel $((x0 + 5)) $((y0 + 5)))" = "srgb(0,0,255)" ] || fail "window background not blue"
[ "$(pixel $((x0 - 2)) $((y0 - 2)))" = "srgb(0,0,0)" ] || fail "something drawn outside a borderless window"
# The busy arrow over the red panel: the theme's "progress" picture as it stands, where the theme has one.
if [ -n "$probe" ]; then
  xdotool mousemove $((x0 + 60)) $((y0 + 50)); sleep 0.3
  busy=$("$probe"); theme=$("$probe" --theme progress)
  xdotool mousemove $((x0 + 5)) $((y0 + 5)); sleep 0.3
  arrow=$("$probe")
  [ "$busy" != "$arrow" ] || fail "the busy control shows the arrow: $busy"
  [ "$theme" = none ] || [ "$busy" = "$theme" ] || fail "the busy arrow is not the theme's: $busy, the theme's $theme"
fi
xdotool mousemove $((x0 + 200)) $((y0 + 50)) click 1
await $((x0 + 5)) $((y0 + 5)) "srgb(0,255,0)" || fail "window not repainted green: $(pixel $((x0 + 5)) $((y0 + 5)))"
grep -q "clicked green" "$work/out.txt" || fail "the click did not reach its control"
[ "$(pixel $((x0 + 30)) $((y0 + 30)))" = "srgb(255,0,0)" ] || fail "panel lost"
xdotool mousemove $((x0 + 200)) $((y0 + 150)) click 1
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "closing the window did not end the program"
wait "$game_pid"
game_pid=
rc=$(cat "$work/rc" 2>/dev/null || echo none)
[ "$rc" = 0 ] || fail "exit code $rc: $(cat "$work/out.txt")"
echo "toolkit end-to-end: ok"
