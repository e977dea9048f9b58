# Sourced by the benchmark scripts: a private Xvfb, sound into /dev/null, a scratch
# folder, helpers. The caller sets build (the build folder).
# Xvfb picks a free display number itself (-displayfd), so a bench and a test
# started at once never share one.
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$! disp=
for _ in $(seq 100); do
  kill -0 $xvfb 2>/dev/null || break
  n=$(head -n 1 "$tmp/display" 2>/dev/null)
  [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1 && { disp=":$n"; break; }
  sleep 0.1
done
[ -n "$disp" ] || { echo "no display" >&2; kill $xvfb 2>/dev/null; rm -rf "$tmp"; exit 1; }
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
# Sound goes through SDL's disk driver, which paces its thread as a sound card
# does (the dummy driver's thread costs a floor more than a player's card).
export DISPLAY=$disp SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=/dev/null
# The bench programs live in bench/, the film and MIDI modules beside the game.
export PRALO_MODULE_DIR=${PRALO_MODULE_DIR:-$build/game}
results=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/results
mkdir -p "$results"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# "min / median / max" of the numbers on stdin.
spread() { sort -n | awk '{a[NR]=$1} END {printf "%s / %s / %s", a[1], a[int((NR+1)/2)], a[NR]}'; }
field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }
# No ratio to a floor of zero or less (a difference lost in the noise).
ratio() { awk "BEGIN{b=$2; if (b<=0) print \"-\"; else printf \"%.2f\", $1/b}"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
load0=$(load)
# Whether $1 <= $2.
within() { awk "BEGIN{exit !($1 <= $2)}" && echo met || echo "not met"; }
# The heading of a results file: what, when, where, and the load before and now.
heading() {
  echo "# $1 ($(date -u '+%Y-%m-%d %H:%M UTC'), Xvfb, $(nproc) cores, $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt") build, load $load0 -> $(load))"
  echo
  echo "Each cell is min / median / max over the rounds, floor and game run in turn (floor, game, floor, game ...); the ratio is of the medians."
  echo
  echo "| Figure | floor | game | ratio | target | |"
  echo "|---|---|---|---|---|---|"
}
# A table row: name, floor's file and game's file in $tmp, target text, and
# the largest ratio that meets it (empty: judged in the notes).
row() {
  local r
  r=$(ratio "$(median <"$tmp/$3")" "$(median <"$tmp/$2")")
  printf '| %s | %s | %s | %s | %s | %s |\n' "$1" "$(spread <"$tmp/$2")" "$(spread <"$tmp/$3")" "$r" "$4" \
    "${5:+$(within "$r" "$5")}"
}
# Runs a program of the build in the game's data folder.
in_data() { (cd "$build/game" && "$@"); }
