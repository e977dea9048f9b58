#!/usr/bin/env bash
# The gate's lock played from outside, as a player would: each selector's note
# read off the screen, turned to the clue's notes, the four keys pressed, the
# gate opening, the melody heard below, the gate closed and opened again from
# below, and the start room showing the open gate.
# Alt+F4 below the gate ends the game with exit code 0 and its melody.
# With "openbox" the window manager takes Alt+F4 and closes the room below
# the gate as soon as the melody is heard there.
# Usage: gate_e2e.sh PRALO BUILTIN_PICTURE_DIR [openbox]
set -u
game=$(readlink -f "$1")
pics="$2"
wm="${3:-}"
data=$(dirname "$game")
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import convert compare xdpyinfo sox ${wm:+openbox}
need_rooms Bei_Brunnen_und_Tor Tor down1
start_display 1024x768
[ -n "$wm" ] && start_wm
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
start_game "$data"
await_window PRALO
room_places 1
start_room

# Into the gate room.
click_at $((sx + 312)) $((sy + 260))
expect_room Tor "$rx" "$ry" 640 160 0 0

sel_x=(197 253 309 360)
sel_y=(290 290 290 288)
letters=(C D E F G A H)
# The note selector I shows, read from the screen; 0 when none matches.
shown_note() {
  local i=$1 n
  for n in 1 2 3 4 5 6 7; do
    shows "$data/${letters[$((n - 1))]}.BMP" $((rx + sel_x[i] + 2)) $((ry + sel_y[i] + 2)) 30 22 2 2 && {
      echo "$n"
      return
    }
  done
  echo 0
}
clue=(7 2 6 1)
for i in 0 1 2 3; do
  for _ in $(seq 8); do
    note=$(shown_note "$i")
    [ "$note" = "${clue[$i]}" ] && break
    [ "$note" = 0 ] && fail "selector $((i + 1)) shows no note picture"
    click_at $((rx + sel_x[i] + 20)) $((ry + sel_y[i] + 15))
    sleep 0.3
  done
  [ "$(shown_note "$i")" = "${clue[$i]}" ] || fail "selector $((i + 1)) never showed note ${clue[$i]}"
done
for i in 0 1 2 3; do
  click_at $((rx + 212 + 56 * i)) $((ry + 348))
  sleep 0.2
done

# The gate opens within 5 s: the open gate's picture where the lock was.
opened=
for _ in $(seq 50); do
  shows "$data/open.bmp" $((rx + 200)) $((ry + 200)) 200 200 200 200 && { opened=1; break; }
  sleep 0.1
done
[ -n "$opened" ] || fail "the gate did not open"

# Down the passage; the melody plays there.
click_at $((rx + 320)) $((ry + 300))
expect_room down1 "$rx" "$ry" 560 200 0 0
before=$(stat -c %s "$work/audio.raw")
sleep 3
# The mix since going down (float, stereo, 44.1 kHz) is not silence.
tail -c +$((before + 1)) "$work/audio.raw" | head -c $((44100 * 8 * 2)) > "$work/below.raw"
rms=$(sox -t f32 -r 44100 -c 2 "$work/below.raw" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || fail "no melody below the gate (RMS $rms)"
if [ -n "$wm" ]; then
  end_by_keys alt+F4
  echo "gate end-to-end ($wm): ok"
  exit 0
fi

# The LED button below closes the gate: the way up is gone.
click_at $((rx + 592)) $((ry + 264))
sleep 1.5
click_at $((rx + 320)) $((ry + 460))
sleep 0.5
expect_room down1 "$rx" "$ry" 560 200 0 0
# Pressed again, it opens the gate and the way up comes back.
click_at $((rx + 592)) $((ry + 264))
sleep 5.5
click_at $((rx + 320)) $((ry + 460))
for _ in $(seq 30); do
  shows "$data/open.bmp" $((rx + 200)) $((ry + 200)) 200 200 200 200 && break
  sleep 0.1
done
shows "$data/open.bmp" $((rx + 200)) $((ry + 200)) 200 200 200 200 || fail "not back up at the open gate"

# Back to the start room, which shows the open gate.
click_at $((rx + 320)) $((ry + 460))
for _ in $(seq 30); do
  shows "$data/bild1o.bmp" $((sx + 100)) $((sy + 100)) 400 250 104 104 && break
  sleep 0.1
done
shows "$data/bild1o.bmp" $((sx + 100)) $((sy + 100)) 400 250 104 104 || fail "the start room does not show the open gate"
# Down again, and Alt+F4 under the melody ends the game as "Beenden" does
# (without a window manager the game hears the key itself).
click_at $((sx + 312)) $((sy + 260))
for _ in $(seq 30); do
  shows "$data/open.bmp" $((rx + 200)) $((ry + 200)) 200 200 200 200 && break
  sleep 0.1
done
click_at $((rx + 320)) $((ry + 300))
expect_room down1 "$rx" "$ry" 560 200 0 0
sleep 1.5
end_by_keys alt+F4
echo "gate end-to-end: ok"
exit 0
