#!/usr/bin/env bash
# Seeded random play on the virtual clock, MINUTES (default 10) for each seed
# from FIRST to LAST (default 1 to 20), with the soak test's invariants
# checked at every step; stops at the first seed that fails:
#   tools/soak.sh [MINUTES] [FIRST] [LAST] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10} first=${2:-1} last=${3:-${2:-20}} build=${4:-build}
cmake --build "$build" --target test_soak
for seed in $(seq "$first" "$last"); do
  PRALO_SOAK_MINUTES=$minutes PRALO_SOAK_BROKEN_MINUTES=$minutes PRALO_SOAK_SEED=$seed \
    "$build/tests/test_soak" --gtest_brief=1 --gtest_filter='*/seed1'
done
echo "Seeds $first to $last passed, $minutes minutes each."
