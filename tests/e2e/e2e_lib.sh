# Shared by the end-to-end scripts: a display of our own, the game started
# in a working folder, screenshots compared with the room pictures, clicks.
# The caller sets: game (the program), pics (the room pictures' folder).
work=$(mktemp -d)
cleanup() {
  local p
  for p in ${game_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/out.txt" ] && sed 's/^/  game: /' "$work/out.txt"
  exit 1
}
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}
need_rooms() {
  local room
  for room in "$@"; do
    [ -f "$pics/ROOM_$room.bmp" ] || { echo "FAIL: the baked room picture ROOM_$room.bmp is missing"; exit 1; }
  done
}

# Xvfb at WxH on a free display number; sets disp, scr_w, scr_h and DISPLAY.
# The server picks the number itself (-displayfd), so tests running side by
# side never share one.
start_display() {
  local n=
  scr_w=${1%x*}; scr_h=${1#*x}
  [ -n "${xvfb_pid:-}" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  rm -f "$work/display"
  # -noreset: the desktop settings written between two runs stay.
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    n=$(head -n 1 "$work/display" 2>/dev/null)
    [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1 && break
    n=
    sleep 0.1
  done
  [ -n "$n" ] || fail "no display: $(tail -n 3 "$work/xvfb.log")"
  disp=":$n"
  export DISPLAY=$disp SDL_AUDIODRIVER=dummy
  xdotool mousemove $((scr_w - 20)) $((scr_h - 20))
}

# openbox as the window manager, with its own empty configuration folder.
# Another window manager: its command as the arguments.
start_wm() {
  mkdir -p "$work/config"
  if [ $# -eq 0 ]; then set -- openbox --sm-disable; fi
  XDG_CONFIG_HOME="$work/config" "$@" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "$1 did not start"
}

# The game in working folder DIR with ARGS; waits for its start room.
start_game() {
  local dir="$1"
  shift
  (cd "$dir" && exec "$game" "$@") >"$work/out.txt" 2>&1 &
  game_pid=$!
}
# How long the waits below poll, in seconds; a loaded machine needs more.
window_wait=${window_wait:-15}
room_wait=${room_wait:-3}
await_window() {
  local name="$1"
  for _ in $(seq $((window_wait * 10))); do
    xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$name\""
    sleep 0.1
  done
  fail "no window \"$name\" came up"
}
# Sets the screen places of the start room (sx, sy) and of a 640 x 480 room (rx, ry) at factor SCALE.
room_places() {
  local s="${1:-1}"
  sx=$(((scr_w / s - 632) / 2 * s)); sy=$(((scr_h / s - 472) / 2 * s))
  rx=$(((scr_w / s - 640) / 2 * s)); ry=$(((scr_h / s - 480) / 2 * s))
}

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
# Waits up to room_wait seconds for the screen to show a room.
expect_room() {
  local name="$1" x="$2" y="$3" w="$4" h="$5" px="$6" py="$7"
  for _ in $(seq $((room_wait * 10))); do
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
# Ends the game with "Beenden" from the start room's pop-up menu and checks its exit code.
# At factor `scale` (default 1) every distance on the screen is that many times larger.
quit_game() {
  local s=${scale:-1}
  click_at $((sx + 300 * s)) $((sy + 100 * s)) 3
  sleep 0.4
  kill -0 "$game_pid" 2>/dev/null || fail "the right click ended the game"
  click_at $((sx + (300 + 20) * s)) $((sy + (100 + 10) * s))
  ends_with_0 Beenden
}
# Waits up to ten seconds for the game to end after WHAT, with exit code 0.
ends_with_0() {
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1 did not end the game"
  wait "$game_pid"
  local rc=$?
  game_pid=
  [ "$rc" -eq 0 ] || fail "$1: exit code $rc"
}
# The loudness (RMS) of the last SECONDS of the captured audio ($work/audio.raw, SDL's disk driver).
recent_rms() {
  local bytes=$((44100 * 8 * ${1%.*})) size
  size=$(stat -c %s "$work/audio.raw")
  tail -c $((size < bytes ? size : bytes)) "$work/audio.raw" >"$work/recent.raw"
  sox -t f32 -r 44100 -c 2 "$work/recent.raw" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}
# Ends the game with KEYS (xdotool's names) in the room on top, which must be
# sounding unless "quiet" follows: the game ends with exit code 0 within 5 s
# and its audio with it.
end_by_keys() {
  local keys="$1" rms
  if [ "${2:-}" != quiet ]; then
    rms=$(recent_rms 1)
    awk -v r="$rms" 'BEGIN { exit !(r > 0.005) }' || fail "the room is silent before $keys (RMS $rms)"
    echo "before $keys the room sounds at RMS $rms"
  fi
  xdotool key "$keys"
  for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$keys did not end the game"
  wait "$game_pid"
  local rc=$? size
  game_pid=
  [ "$rc" -eq 0 ] || fail "$keys: exit code $rc"
  # Nothing plays on once the game is gone.
  [ -f "$work/audio.raw" ] || return 0
  size=$(stat -c %s "$work/audio.raw")
  sleep 0.3
  [ "$(stat -c %s "$work/audio.raw")" = "$size" ] || fail "sound goes on after $keys"
}
