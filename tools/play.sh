#!/usr/bin/env bash
# Build the game and start it inside build/game/.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
pralo_install "${PRALO_PACKAGES[@]}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRALO_TESTS=OFF >/dev/null
cmake --build build --target game
cd build/game
exec ./pralo
