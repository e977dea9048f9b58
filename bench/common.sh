# Sourced by the benchmark scripts: a private Xvfb, silent audio, helpers.
for n in $(seq 150 199); do [ -e /tmp/.X$n-lock ] || { disp=":$n"; break; }; done
Xvfb "$disp" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$disp SDL_AUDIODRIVER=dummy
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# "min / median / max" of the numbers on stdin.
spread() { sort -n | awk '{a[NR]=$1} END {printf "%s / %s / %s", a[1], a[int((NR+1)/2)], a[NR]}'; }
field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }
ratio() { awk "BEGIN{b=$2; if (b<=0) b=0.001; printf \"%.2f\", $1/b}"; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
