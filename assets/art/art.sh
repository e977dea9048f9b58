#!/usr/bin/env bash
# Renders every baked picture and film whose scene files changed since it was
# baked, converts it to the game's format, and rewrites the manifest.
# usage: art.sh SOURCE_DIR BUILD_DIR ART_TOOL SOUNDTRACK_TOOL [OUTPUT...]
set -euo pipefail
src=$1 build=$2 tool=$3 soundtool=$4
shift 4
only=("$@")
scenes=$src/assets/scenes
baked=$src/assets/baked
manifest=$baked/manifest.txt
cache=$build/art/cache
mkdir -p "$cache" "$baked/builtin" "$baked/data"
touch "$manifest"
quality=(+A0.3 +AM2 +R3)
# Film frames are many and seen for 40 ms each: edges only are smoothed.
film_quality=(+A0.7 +AM1)

# A scene's files: itself and, recursively, the includes of ours it names,
# looked up as POV-Ray does: beside the scene first, then in common/.
deps_of() {
  local f=$1 inc
  echo "$f"
  for inc in $(sed -n 's/^[[:space:]]*#include[[:space:]]*"\([^"]*\)".*/\1/p' "$src/$f"); do
    if [ -f "$(dirname "$src/$f")/$inc" ]; then deps_of "$(realpath -m --relative-to="$src" "$(dirname "$src/$f")/$inc")"
    elif [ -f "$scenes/common/$inc" ]; then deps_of "$(realpath -m --relative-to="$src" "$scenes/common/$inc")"
    fi
  done
}

manifest_line() {  # output, files...
  local out=$1 f line="$1"
  shift
  for f in $(printf '%s\n' "$@" | sort -u); do
    line+=" $f=$("$tool" hash "$src/$f")"
  done
  echo "$line"
}

# The machine is shared: renders and encodes run at the lowest priority.
povray_run() {  # scene, output, width, height, extra options...
  local scene=$1 out=$2 w=$3 h=$4
  shift 4
  ( cd "$(dirname "$scenes/$scene")" &&
    nice -n 19 povray -V -D +WT2 +I"$(basename "$scene")" +O"$out" +W"$w" +H"$h" \
      +L"$scenes/common" "$@" 2>"$cache/povray.log" ) || { cat "$cache/povray.log"; exit 1; }
}

# Films: frames by POV-Ray's animation clock, then FFmpeg (MJPEG, PCM sound).
film() {  # output, width, height, scene, fps, frames, seconds of sound (0: none)
  local out=$1 w=$2 h=$3 scene=$4 fps=$5 frames=$6 sound=$7 key=$8
  local dir=$cache/film-$key
  if [ ! -f "$dir/done" ]; then
    echo "render $scene ($frames frames)"
    rm -rf "$dir"
    mkdir -p "$dir"
    povray_run "$scene" "$dir/f.png" "$w" "$h" "${film_quality[@]}" +FN +KFI1 +KFF"$frames" +L"$(dirname "$scenes/$scene")"
    touch "$dir/done"
  fi
  local audio=()
  if [ "$sound" != 0 ]; then
    "$soundtool" "$dir/sound.wav" "$sound"
    audio=(-i "$dir/sound.wav" -c:a pcm_s16le -shortest)
  fi
  echo "encode $out"
  # MPEG-4 video (XviD) at a set rate, in two passes: the meadow's fine grass would
  # take a 640 x 480 film to tens of MB at a fixed quality.
  local video=(-c:v mpeg4 -vtag XVID -b:v 1600k -g 50 -pix_fmt yuv420p -passlogfile "$dir/pass")
  nice -n 19 ffmpeg -nostdin -y -loglevel error -framerate "$fps" -i "$dir/f%0${#frames}d.png" \
    "${video[@]}" -pass 1 -an -f avi /dev/null
  nice -n 19 ffmpeg -nostdin -y -loglevel error -framerate "$fps" -i "$dir/f%0${#frames}d.png" "${audio[@]}" \
    "${video[@]}" -pass 2 "$baked/$out"
}

new=$(mktemp)
trap 'rm -f "$new"' EXIT
while read -r out depth w h scene a b c; do
  case "$out" in ''|'#'*) continue ;; esac
  if [ ! -f "$scenes/$scene" ]; then
    echo "art: no scene $scene for $out" >&2
    continue
  fi
  mapfile -t deps < <(deps_of "assets/scenes/$scene")
  if [ "$depth" = film ]; then
    tooling=()
    [ "$c" != 0 ] && tooling=(assets/art/soundtrack.cpp)
  else
    tooling=(assets/art/bake.cpp)
  fi
  line=$(manifest_line "$out" "${deps[@]}" "${tooling[@]}")
  wanted=1
  if [ ${#only[@]} -gt 0 ]; then
    wanted=0
    for o in "${only[@]}"; do [ "$o" = "$out" ] && wanted=1; done
  fi
  if [ $wanted = 0 ] || { grep -qxF "$line" "$manifest" && [ -f "$baked/$out" ]; }; then
    old=$(grep "^$out " "$manifest" || true)
    echo "${old:-$line}" >>"$new"
    continue
  fi
  # renders are shared by outputs made from the same scene at the same size
  key_hash=$(echo "$line ${quality[*]} ${film_quality[*]} $w $h" | sed 's/^[^ ]* //' | md5sum | cut -c1-16)
  if [ "$depth" = film ]; then
    film "$out" "$w" "$h" "$scene" "$a" "$b" "$c" "$key_hash"
  else
    ppm=$cache/$(echo "$scene" | tr / _)-$key_hash.ppm
    if [ ! -f "$ppm" ]; then
      echo "render $scene ($w x $h)"
      povray_run "$scene" "$cache/partial-$key_hash.ppm" "$w" "$h" "${quality[@]}" +FP8
      mv "$cache/partial-$key_hash.ppm" "$ppm"
    fi
    echo "bake $out"
    "$tool" bake "$ppm" "$baked/$out" "$depth" $a
  fi
  echo "$line" >>"$new"
done <"$src/assets/art/outputs.txt"
sort -u "$new" >"$manifest"
