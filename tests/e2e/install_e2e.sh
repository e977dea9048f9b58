#!/usr/bin/env bash
# Installing the game: `cmake --install` into a temporary prefix, the
# launcher started from another working directory shows the start room and
# answers --help and --version; without its data folder it says so and ends
# with exit code 1. The game loads its film module from beside the program
# for a film of FFmpeg's, the MIDI module not before a melody plays. The validators pass, every icon
# has its size, and the .deb built by CPack holds the program and its modules,
# the data, the menu entry, the icons and the metadata, with its library
# dependencies filled in.
# Usage: install_e2e.sh BUILD_DIR BUILTIN_PICTURE_DIR
set -u
build=$(readlink -f "$1")
pics="$2"
. "$(dirname "$0")/e2e_lib.sh"
need_tools Xvfb xdotool import convert compare identify xdpyinfo desktop-file-validate appstreamcli dpkg-deb cpack
need_rooms Bei_Brunnen_und_Tor Brunnen

root="$work/root"
cmake --install "$build" --prefix "$root/usr" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
launcher="$root/usr/bin/pralo"
[ -x "$launcher" ] || fail "no launcher in bin/"
[ -f "$root/usr/share/pralo/vogel.wav" ] || fail "the data files are not in share/pralo"
desktop="$root/usr/share/applications/de.pralo.Pralo.desktop"
meta="$root/usr/share/metainfo/de.pralo.Pralo.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
appstreamcli validate --no-net "$meta" >"$work/as.log" 2>&1 || { cat "$work/as.log"; fail "appstreamcli validate: $meta"; }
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
ldd "$root/usr/libexec/pralo/pralo" | grep -E "libav|libsw|fluidsynth" && fail "the program links FFmpeg or FluidSynth"
click_at $((sx + 532)) $((sy + 332))
expect_room Brunnen "$rx" "$ry" 640 480 0 0
click_at $((rx + 320)) $((ry + 455))
start_room
quit_game

# A splash film of another kind brings the film module from beside the program.
cp "$root/usr/share/pralo/P.avi" "$work/P.avi"
cp "$root/usr/share/pralo/Video.avi" "$root/usr/share/pralo/P.avi"
start_game /
await_window PRALO
room_places 1
start_room
grep -q "/usr/libexec/pralo/pralo_film\.so\$" "/proc/$game_pid/maps" || fail "the installed game did not load its film module"
quit_game
cp "$work/P.avi" "$root/usr/share/pralo/P.avi"

# Without its data folder: a clear message and exit code 1.
mv "$root/usr/share/pralo" "$root/usr/share/pralo.away"
(cd / && "$launcher") >"$work/o" 2>"$work/e"
rc=$?
[ "$rc" -eq 1 ] || fail "the launcher without its data folder: exit code $rc, not 1"
grep -q "Spieldaten" "$work/e" || fail "the launcher without its data folder says: $(cat "$work/e")"
mv "$root/usr/share/pralo.away" "$root/usr/share/pralo"

# The .deb.
(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb"
dpkg-deb --contents "$deb" >"$work/contents"
for f in usr/bin/pralo usr/libexec/pralo/pralo usr/libexec/pralo/pralo_film.so usr/libexec/pralo/pralo_midi.so \
         usr/share/pralo/vogel.wav usr/share/pralo/Ahgeez.mid \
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
