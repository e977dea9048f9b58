# Sourced by the end-to-end scripts: a work folder removed at exit with the
# game and Xvfb ended, `fail`, which shows the game's output ($work/out.txt),
# and start_xvfb FIRST LAST, which starts Xvfb (1024 x 768) on the first free
# display number in that range and sets `disp` and `xvfb_pid`.
work=$(mktemp -d)
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/out.txt" ] && sed 's/^/  game: /' "$work/out.txt"
  exit 1
}

start_xvfb() {
  disp=
  for n in $(seq "$1" "$2"); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { disp=":$n"; break; }
  done
  [ -n "$disp" ] || fail "no free display number"
  Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do xdpyinfo -display "$disp" >/dev/null 2>&1 && break; sleep 0.1; done
  xdpyinfo -display "$disp" >/dev/null 2>&1 || fail "Xvfb did not start"
}
