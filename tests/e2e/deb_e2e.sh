#!/usr/bin/env bash
# The Debian packages: tools/deb.sh builds them from a copy of the tree with
# dpkg-buildpackage; lintian finds no error or warning, and every remaining tag
# is overridden with a reason. The manual page renders without warnings and
# names every option of --help. The packages unpacked into a throw-away root
# hold the games layout, hardened and stripped programs and valid metadata,
# and the menu entry's command started from another folder shows the start
# room. Then the install test runs on the package's own build: `cmake
# --install` with the games layout.
# Usage: deb_e2e.sh SOURCE_DIR OUT_DIR BUILTIN_PICTURE_DIR STALE_MODULE_DIR
set -u
src=$(readlink -f "$1")
out="$2"
pics="$3"
stale="$4"
. "$(dirname "$0")/e2e_lib.sh"
need_tools dpkg-buildpackage
for tool in dh lintian groff man readelf desktop-file-validate appstreamcli Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || fail "$tool is missing (tools/setup.sh installs it)"
done
need_rooms Bei_Brunnen_und_Tor

# Two cores, as the test takes two of the test command's slots.
DEB_BUILD_OPTIONS="nocheck parallel=2" bash "$src/tools/deb.sh" "$out" >"$work/deb.log" 2>&1 ||
  { tail -n 40 "$work/deb.log"; fail "tools/deb.sh failed"; }
out=$(readlink -f "$out")
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -SVersion)
arch=$(dpkg --print-architecture)
changes="$out/pralo_${version}_$arch.changes"
[ -f "$changes" ] || fail "no $changes"

# lintian: nothing but overridden tags, each override after its reason.
lintian -I -E --pedantic --tag-display-limit 0 "$changes" >"$work/lintian.log" 2>&1
grep -E "^[EWIPX]: " "$work/lintian.log" >"$work/tags"
[ ! -s "$work/tags" ] || { cat "$work/tags"; fail "lintian: $(grep -c "" "$work/tags") tags not overridden"; }
for f in "$src"/debian/*lintian-overrides "$src"/debian/source/lintian-overrides; do
  [ -f "$f" ] || continue
  awk -v f="$f" '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next }
                 !reason { print f ": no reason for " $0; bad = 1 } { reason = 0 } END { exit bad }' "$f" ||
    fail "every lintian override needs a one-line reason above it"
done

# The manual page: no warnings, and every option of --help in it.
man_page="$src/debian/pralo.6"
groff -ww -z -man "$man_page" >"$work/groff.log" 2>&1
[ ! -s "$work/groff.log" ] || { cat "$work/groff.log"; fail "groff warns about the manual page"; }
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" >"$work/man.txt" 2>"$work/man.log"
[ ! -s "$work/man.log" ] || { cat "$work/man.log"; fail "man warns about the manual page"; }

# The packages in a throw-away root.
root="$work/root"
for p in "pralo_${version}_$arch" "pralo-data_${version}_all"; do
  dpkg-deb -x "$out/$p.deb" "$root" || fail "dpkg-deb -x $p.deb"
done
launcher="$root/usr/games/pralo"
help=$(cd / && env -u DISPLAY "$launcher" --help) || fail "pralo --help: exit code $?"
# Whole options only: --window must not pass for --window-mode, nor -f for --fullscreen.
for opt in $(printf '%s\n' "$help" | grep -oE -- '(^|[][[:space:],|])--?[a-z][a-z-]*' | sed 's/^[^-]*//' | sort -u); do
  grep -qE -- "(^|[^[:alnum:]-])$opt([^[:alnum:]-]|\$)" "$work/man.txt" || fail "the manual page does not name $opt"
done
version_text=$(cd / && "$launcher" --version) || fail "pralo --version: exit code $?"
grep -q "^\.TH PRALO 6 .* \"$version_text\"" "$man_page" || fail "the manual page is not for $version_text"
for f in usr/lib/games/pralo/pralo usr/lib/games/pralo/pralo_film.so usr/lib/games/pralo/pralo_midi.so \
         usr/share/games/pralo/vogel.wav usr/share/games/pralo/Video.avi usr/share/man/man6/pralo.6.gz \
         usr/share/doc/pralo/copyright usr/share/doc/pralo-data/copyright; do
  [ -f "$root/$f" ] || fail "the packages lack /$f"
done
program="$root/usr/lib/games/pralo/pralo"
readelf -h "$program" | grep -q "Type: *DYN" || fail "the program is not position independent"
readelf -d "$program" | grep -qE "BIND_NOW|FLAGS.*NOW" || fail "the program is not linked with -z now"
readelf --dyn-syms -W "$program" | grep -qE "__[a-z]+_chk@" || fail "the program uses no fortified functions"
readelf -S "$program" | grep -q "\.debug_info" && fail "the program was not stripped"
dpkg-deb -c "$out/pralo-dbgsym_${version}_$arch.deb" | grep -q "usr/lib/debug/.build-id/.*\.debug$" ||
  fail "no debug symbols in pralo-dbgsym"
desktop="$root/usr/share/applications/de.pralo.Pralo.desktop"
desktop-file-validate "$desktop" >"$work/df.log" 2>&1 && [ ! -s "$work/df.log" ] || { cat "$work/df.log"; fail "desktop-file-validate"; }
appstreamcli validate --no-net "$root/usr/share/metainfo/de.pralo.Pralo.metainfo.xml" >"$work/as.log" 2>&1 &&
  ! grep -q "^[EW]:" "$work/as.log" || { cat "$work/as.log"; fail "appstreamcli validate"; }
depends=$(dpkg-deb -f "$out/pralo_${version}_$arch.deb" Depends)
for dep in "pralo-data (= $version)" "timgm6mb-soundfont | sf2-soundfont-gm" fonts-liberation2 libsdl2 libavformat libfluidsynth; do
  case "$depends" in *"$dep"*) ;; *) fail "pralo does not depend on $dep: $depends" ;; esac
done

# The menu entry's command, on the PATH of the throw-away root, from another folder.
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop")
game=$(PATH="$root/usr/games:$PATH" command -v "${exec_cmd%% *}") || fail "the menu entry's Exec=$exec_cmd is not in usr/games"
start_display 1024x768
start_game /
await_window PRALO
room_places 1
start_room
quit_game
kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=

# `cmake --install` of the package's build: the games layout.
bash "$(dirname "$0")/install_e2e.sh" "$out/pralo-$version/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)" "$pics" "$stale" ||
  fail "the install test on the games layout"
echo "Debian package end-to-end: ok"
exit 0
