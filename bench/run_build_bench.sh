#!/usr/bin/env bash
# Build costs in CPU seconds (user + sys of every compiler and tool), each on
# a clean clone configured as the test command's plain build, without ccache:
# the game alone, everything, and incremental builds after touching one
# room's source, a toolkit header the rooms include, and a media source.
# Usage: bench/run_build_bench.sh [REPO] (writes bench/results/build.md)
set -eu
repo=$(cd "${1:-$(dirname "$0")/..}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1
load0=$(cut -d' ' -f1-3 /proc/loadavg)
# Every clone builds this commit, though the repository may move meanwhile.
commit=$(git -C "$repo" rev-parse HEAD)
cpu() {  # label, then the command; prints "label|cpu s|wall s|units compiled"
  local label=$1; shift
  /usr/bin/time -f "%U %S %e" -o "$tmp/t" "$@" >"$tmp/out"
  read -r u s e <"$tmp/t"
  echo "$label|$(awk "BEGIN{printf \"%.1f\", $u+$s}")|$e|$(grep -c 'Building C' "$tmp/out" || true)"
}
clone() {
  rm -rf "$tmp/src"
  git clone -q "$repo" "$tmp/src"
  git -C "$tmp/src" checkout -q "$commit"
  # The test command's plain build (optimised, no debug information), with
  # every test program in it.
  cmake -S "$tmp/src" -B "$tmp/src/b" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DPRALO_TESTS=ON -DPRALO_WERROR=ON >/dev/null
}
rows=()
clone; rows+=("$(cpu "clean build of the game (pralo)" nice ninja -C "$tmp/src/b" -j2 pralo)")
clone; rows+=("$(cpu "clean build of everything" nice ninja -C "$tmp/src/b" -j2)")
touch "$tmp/src/rooms/hutu.cpp"
rows+=("$(cpu "after touching rooms/hutu.cpp" nice ninja -C "$tmp/src/b" -j2)")
touch "$tmp/src/platform/toolkit/form.h"
rows+=("$(cpu "after touching platform/toolkit/form.h" nice ninja -C "$tmp/src/b" -j2)")
touch "$tmp/src/platform/media/mixer.cpp"
rows+=("$(cpu "after touching platform/media/mixer.cpp" nice ninja -C "$tmp/src/b" -j2)")
mkdir -p "$here/results"
{
  echo "# Build benchmark ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, -j2, -O2 without debug information, all tests, no ccache, load $load0 -> $(cut -d' ' -f1-3 /proc/loadavg), commit ${commit:0:7})"
  echo
  echo "CPU seconds are user + sys of the whole build; wall seconds depend on the load and are only context;"
  echo "units are the C and C++ files compiled."
  echo
  echo "| Build | CPU s | wall s | units |"
  echo "|---|---|---|---|"
  for r in "${rows[@]}"; do echo "| ${r//|/ | } |"; done
} | tee "$here/results/build.md"
