#!/usr/bin/env bash
# Renders every baked picture whose scene files changed since it was baked,
# converts it to the game's BMP, and rewrites the manifest.
# usage: art.sh SOURCE_DIR BUILD_DIR ART_TOOL [OUTPUT...]
set -euo pipefail
src=$1 build=$2 tool=$3
shift 3
only=("$@")
scenes=$src/assets/scenes
baked=$src/assets/baked
manifest=$baked/manifest.txt
cache=$build/art/cache
mkdir -p "$cache" "$baked/builtin" "$baked/data"
touch "$manifest"
quality=(+A0.3 +AM2 +R3)

# A scene's files: itself and, recursively, the includes of ours it names.
deps_of() {
  local f=$1 inc
  echo "$f"
  for inc in $(sed -n 's/^[[:space:]]*#include[[:space:]]*"\([^"]*\)".*/\1/p' "$src/$f"); do
    if [ -f "$scenes/common/$inc" ]; then deps_of "assets/scenes/common/$inc"
    elif [ -f "$(dirname "$src/$f")/$inc" ]; then deps_of "$(dirname "$f")/$inc"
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

new=$(mktemp)
trap 'rm -f "$new"' EXIT
while read -r out depth w h scene key; do
  case "$out" in ''|'#'*) continue ;; esac
  if [ ! -f "$scenes/$scene" ]; then
    echo "art: no scene $scene for $out" >&2
    continue
  fi
  mapfile -t deps < <(deps_of "assets/scenes/$scene")
  line=$(manifest_line "$out" "${deps[@]}" assets/art/bake.cpp)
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
  key_hash=$(echo "$line ${quality[*]} $w $h" | sed 's/^[^ ]* //' | md5sum | cut -c1-16)
  ppm=$cache/$(echo "$scene" | tr / _)-$key_hash.ppm
  if [ ! -f "$ppm" ]; then
    echo "render $scene ($w x $h)"
    ( cd "$(dirname "$scenes/$scene")" &&
      nice -n 15 povray -V -D +WT2 +I"$(basename "$scene")" +O"$cache/partial-$key_hash.ppm" +FP8 +W"$w" +H"$h" \
        "${quality[@]}" +L"$scenes/common" 2>"$ppm.log" ) || { cat "$ppm.log"; exit 1; }
    mv "$cache/partial-$key_hash.ppm" "$ppm"
  fi
  echo "bake $out"
  "$tool" bake "$ppm" "$baked/$out" "$depth" $key
  echo "$line" >>"$new"
done <"$src/assets/art/outputs.txt"
# Films keep their own lines (film.sh writes them).
grep -E '^data/[^ ]*\.avi ' "$manifest" >>"$new" || true
sort -u "$new" >"$manifest"
