#!/usr/bin/env bash
# Build everything with warnings as errors and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
pralo_install "${PRALO_PACKAGES[@]}" "${PRALO_TEST_PACKAGES[@]}"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRALO_TESTS=ON -DPRALO_WERROR=ON >/dev/null
cmake --build build-test
cd build-test
ctest --output-on-failure --timeout 600
