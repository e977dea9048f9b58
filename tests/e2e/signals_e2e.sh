#!/usr/bin/env bash
# The real game under Xvfb ended from outside: SIGTERM, SIGINT and SIGHUP end
# it as "Beenden" does, with exit code 0; a display that goes away ends it with
# a German message on stderr and exit code 1, not by a signal, without a core.
# Usage: signals_e2e.sh PRALO
set -u
game=$(readlink -f "$1")
for tool in Xvfb xdotool xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
. "$(dirname "$0")/e2e_lib.sh"

# Starts the game in a folder of its own (where a core would land) and waits
# for the start room.
start_game() {
  rm -rf "$work/run" && mkdir "$work/run" && cp -r "$(dirname "$game")"/. "$work/run/"
  (cd "$work/run" && ulimit -c unlimited && DISPLAY=$disp SDL_AUDIODRIVER=dummy exec ./pralo) >"$work/out.txt" 2>&1 &
  game_pid=$!
  for _ in $(seq 150); do
    DISPLAY=$disp xdotool search --onlyvisible --name '^PRALO$' >/dev/null 2>&1 && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended during start-up"
    sleep 0.1
  done
  DISPLAY=$disp xdotool search --name '^Anwendungsfehler$' >/dev/null 2>&1 && fail "start-up failed (last-resort report)"
  DISPLAY=$disp xdotool search --onlyvisible --name '^PRALO$' >/dev/null 2>&1 || fail "the start room did not come up"
}

# The exit code of the game once it has ended (at most ten seconds).
ended() {
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1: the game is still running"
  wait "$game_pid"
  rc=$?
  game_pid=
}

start_display 1024x768
for sig in TERM INT HUP; do
  start_game
  kill -s "$sig" "$game_pid"
  ended "SIG$sig"
  [ "$rc" -eq 0 ] || fail "SIG$sig: exit code $rc"
done

start_game
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
xvfb_pid=
ended "lost display"
[ "$rc" -eq 1 ] || fail "lost display: exit code $rc"
grep -q "Die Verbindung zum Bildschirm ist abgebrochen" "$work/out.txt" || fail "lost display: no German message"
ls "$work/run" | grep -q '^core' && fail "lost display: a core was written"
echo "PASS"
exit 0
