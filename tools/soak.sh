#!/usr/bin/env bash
# An hour (or MINUTES) of seeded random play on the virtual clock, with the
# soak test's invariants checked at every step:
#   tools/soak.sh [MINUTES] [SEED] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${3:-build}
cmake --build "$build" --target test_soak
PRALO_SOAK_MINUTES=${1:-60} PRALO_SOAK_SEED=${2:-1} "$build/tests/test_soak" --gtest_brief=1
