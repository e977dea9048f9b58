#!/usr/bin/env bash
# The SDL backend's window places against what SDL reports, with and
# without a window manager (openbox): clicks keep their place in the window.
# Usage: place_e2e.sh PLACE_PROBE
set -u
probe=$(readlink -f "$1")
pics=
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool xprop xdpyinfo openbox
start_display 1024x768
"$probe" >"$work/out.txt" 2>&1 || fail "without a window manager"
sed 's/^/  alone: /' "$work/out.txt"
start_wm
"$probe" >"$work/out.txt" 2>&1 || fail "under openbox"
sed 's/^/  openbox: /' "$work/out.txt"
echo "window places end-to-end: ok"
