#!/usr/bin/env bash
# Builds the Debian packages (source, pralo, pralo-data, pralo-dbgsym) from a
# copy of the tree in OUT_DIR (default build-deb/), as dpkg-buildpackage does
# for a distribution: hardened by dpkg-buildflags, without the tests.
# Usage: deb.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
pralo_install "${PRALO_PACKAGES[@]}" "${PRALO_DEB_PACKAGES[@]}"
src=$PWD
out=$(mkdir -p "${1:-build-deb}" && cd "${1:-build-deb}" && pwd)
version=$(dpkg-parsechangelog -l debian/changelog -SVersion)

# The files a source package holds: git's, less what it ignores (the build
# folders); without git, the tree less its build folders.
copy="$out/pralo-$version"
rm -rf "$copy" "$out"/pralo*_"$version"*
mkdir -p "$copy"
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do { [ -e "$f" ] || [ -L "$f" ]; } && printf '%s\0' "$f"; done |
    xargs -0 -r cp -P --parents -t "$copy")
else
  tar -C "$src" --exclude='./build*' -cf - . | tar -C "$copy" -xf -
fi
[ -f "$copy/debian/rules" ] || { echo "deb.sh: copying the tree to $copy failed" >&2; exit 1; }

# The copy keeps its path from run to run, so that ccache finds a second
# build's objects (dpkg-buildflags names the path in -ffile-prefix-map). The
# cache is named outright: debhelper gives the build a HOME of its own.
if command -v ccache >/dev/null && [ -z "${PRALO_COMPILER_LAUNCHER+set}" ]; then
  export PRALO_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$copy CCACHE_NOHASHDIR=true
  export CCACHE_DIR="${CCACHE_DIR:-$(ccache -k cache_dir)}"
fi
# The jobs a CMake build is given here (CMAKE_BUILD_PARALLEL_LEVEL), else one a core.
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-nocheck parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
(cd "$copy" && dpkg-buildpackage -us -uc)
echo "Packages in $out:"
ls "$out"/*.deb
