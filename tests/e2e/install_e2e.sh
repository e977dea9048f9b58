#!/usr/bin/env bash
# Installing the game: `cmake --install` into a temporary prefix, in the
# build's layout (the plain one, or Debian's games layout), the launcher
# started from another working directory shows the start room and answers
# --help and --version; without its data folder or its program it says so and
# ends with exit code 1. The game loads its film module from beside the
# program for a film of FFmpeg's, the MIDI module not before a melody plays; a
# module of another version in PRALO_MODULE_DIR is refused, not called. The
# validators pass without warnings, every icon has its size, the manual page
# is in section 6, and the .deb built by CPack holds the program and its
# modules, the data, the menu entry, the icons and the metadata, with its
# library dependencies filled in.
# Usage: install_e2e.sh BUILD_DIR BUILTIN_PICTURE_DIR [STALE_MODULE_DIR]
set -u
build=$(readlink -f "$1")
pics="$2"
stale="${3:+$(readlink -f "$3")}"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import convert compare identify xdpyinfo desktop-file-validate appstreamcli dpkg-deb cpack
need_rooms Bei_Brunnen_und_Tor Brunnen

if grep -q "^PRALO_GAMES_LAYOUT:BOOL=ON$" "$build/CMakeCache.txt"; then
  bin_dir=usr/games prog_dir=usr/lib/games/pralo data_dir=usr/share/games/pralo
else
  bin_dir=usr/bin prog_dir=usr/libexec/pralo data_dir=usr/share/pralo
fi
root="$work/root"
cmake --install "$build" --prefix "$root/usr" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
launcher="$root/$bin_dir/pralo"
[ -x "$launcher" ] || fail "no launcher in $bin_dir/"
[ -x "$root/$prog_dir/pralo" ] || fail "the program is not in $prog_dir/"
[ -f "$root/$data_dir/vogel.wav" ] || fail "the data files are not in $data_dir/"
[ -f "$root/usr/share/man/man6/pralo.6" ] || fail "no manual page in section 6"
desktop="$root/usr/share/applications/de.pralo.Pralo.desktop"
meta="$root/usr/share/metainfo/de.pralo.Pralo.metainfo.xml"
desktop-file-validate "$desktop" >"$work/df.log" 2>&1 && [ ! -s "$work/df.log" ] || { cat "$work/df.log"; fail "desktop-file-validate: $desktop"; }
appstreamcli validate --no-net "$meta" >"$work/as.log" 2>&1 && ! grep -q "^[EW]:" "$work/as.log" || { cat "$work/as.log"; fail "appstreamcli validate: $meta"; }
for size in 16 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/de.pralo.Pralo.png"
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon: $icon"
done

# --help and --version: an answer on stdout and exit code 0, no display needed.
for opt in --help --version; do
  out=$(cd / && env -u DISPLAY "$launcher" "$opt") || fail "pralo $opt: exit code $?"
  [ -n "$out" ] || fail "pralo $opt says nothing"
done

# The launcher from another working directory shows the start room.
game="$launcher"
start_display 1024x768
start_game /
await_window PRALO
room_places 1
start_room
# The splash's own film plays without the film module, and the MIDI module
# waits for the first melody; the program links neither library.
maps=/proc/$game_pid/maps
grep -q "pralo_film\.so" "$maps" && fail "the film module was loaded for the splash's own film"
grep -q "pralo_midi\.so" "$maps" && fail "the MIDI module was loaded before any melody played"
ldd "$root/$prog_dir/pralo" | grep -E "libav|libsw|fluidsynth" && fail "the program links FFmpeg or FluidSynth"
click_at $((sx + 532)) $((sy + 332))
expect_room Brunnen "$rx" "$ry" 640 480 0 0
click_at $((rx + 320)) $((ry + 455))
start_room
quit_game

# A splash film of another kind brings the film module from beside the program.
cp "$root/$data_dir/P.avi" "$work/P.avi"
cp "$root/$data_dir/Video.avi" "$root/$data_dir/P.avi"
start_game /
await_window PRALO
room_places 1
start_room
grep -q "/$prog_dir/pralo_film\.so\$" "/proc/$game_pid/maps" || fail "the installed game did not load its film module"
quit_game
# A film module of another version first in PRALO_MODULE_DIR: the German
# module error, and after its OK the start room.
if [ -n "$stale" ]; then
  PRALO_MODULE_DIR="$stale" start_game /
  for _ in $(seq $((window_wait * 10))); do
    grep -q "pralo_film\.so: Version [0-9]* statt" "$work/out.txt" && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended on a film module of another version"
    sleep 0.1
  done
  grep -q "pralo_film\.so: Version [0-9]* statt" "$work/out.txt" || fail "the film module of another version was not refused"
  await_window pralo
  xdotool key Return
  start_room
  quit_game
fi
cp "$work/P.avi" "$root/$data_dir/P.avi"

# Without its data folder or its program: a clear message and exit code 1.
as_user=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  chmod 755 "$work"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
for part in "$data_dir:Spieldaten" "$prog_dir:Spielprogramm"; do
  dir=${part%%:*} word=${part#*:}
  mv "$root/$dir" "$root/$dir.away"
  (cd / && "$launcher") >"$work/o" 2>"$work/e"
  rc=$?
  mv "$root/$dir.away" "$root/$dir"
  [ "$rc" -eq 1 ] || fail "the launcher without $dir: exit code $rc, not 1"
  grep -q "$word" "$work/e" || fail "the launcher without $dir says: $(cat "$work/e")"
  # Unreadable: only a user other than root is refused (as root, nobody tries).
  if [ "$(id -u)" -ne 0 ] || [ ${#as_user[@]} -gt 0 ]; then
    chmod 000 "$root/$dir"
    (cd / && "${as_user[@]}" "$launcher") >"$work/o" 2>"$work/e"
    rc=$?
    chmod 755 "$root/$dir"
    [ "$rc" -eq 1 ] && grep -q "$word" "$work/e" || fail "the launcher with $dir unreadable: exit code $rc, $(cat "$work/e")"
  fi
done

# The .deb.
(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb --contents "$deb" >"$work/contents"
for f in $bin_dir/pralo $prog_dir/pralo $prog_dir/pralo_film.so $prog_dir/pralo_midi.so \
         $data_dir/vogel.wav $data_dir/Ahgeez.mid usr/share/man/man6/pralo.6 \
         usr/share/applications/de.pralo.Pralo.desktop usr/share/metainfo/de.pralo.Pralo.metainfo.xml \
         usr/share/icons/hicolor/16x16/apps/de.pralo.Pralo.png usr/share/icons/hicolor/256x256/apps/de.pralo.Pralo.png; do
  grep -q " \./$f\$" "$work/contents" || fail "the .deb lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libjpeg62-turbo libfluidsynth libavformat timgm6mb-soundfont; do
  case "$depends" in *"$lib"*) ;; *) fail "the .deb does not depend on $lib: $depends" ;; esac
done
echo "install end-to-end: ok"
exit 0
