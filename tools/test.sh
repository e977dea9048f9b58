#!/usr/bin/env bash
# Every test, each built and run once: the game-level, soak and end-to-end
# tests in a plain optimised build with warnings as errors; the unit tests of
# the platform and the controls and every fuzz replay under AddressSanitizer
# and UBSan, where outside bytes are parsed and played.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
pralo_install "${PRALO_PACKAGES[@]}" "${PRALO_DEB_PACKAGES[@]}" "${PRALO_TEST_PACKAGES[@]}"
start=$SECONDS

# Clones of the project share one compiler cache: a second run of this command
# recompiles only what changed.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# No debug information: it doubles the link times and no test reads it.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DPRALO_TESTS=ON -DPRALO_UNIT_TESTS=OFF -DPRALO_WERROR=ON \
  "${launcher[@]}" >/dev/null
cmake --build build-test
# The benchmarks are built only on demand; compiling them here keeps them
# building as the code under them moves.
cmake --build build-test --target bench
# Four slots on two cores: the headless tests run on a virtual clock, and an
# end-to-end test takes two slots (its X server picks a free display).
(cd build-test && ctest --output-on-failure --timeout 600 -j4)

# Unoptimised with line tables only: half the compile time of -O1 -g, and
# every report still names its file and line. Warnings are errors in the plain
# build; here GCC 12 warns falsely when it inlines with ASan, so they stay warnings.
san="-O0 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DPRALO_TESTS=ON -DPRALO_GAME_TESTS=OFF -DPRALO_WERROR=OFF "-DCMAKE_C_FLAGS=$san" "-DCMAKE_CXX_FLAGS=$san" \
  "${launcher[@]}" >/dev/null
cmake --build build-asan --target unit_tests
export ASAN_OPTIONS=detect_stack_use_after_return=1:strict_init_order=1 UBSAN_OPTIONS=print_stacktrace=1
(cd build-asan && ctest --output-on-failure --timeout 900 -j2)
echo "All tests passed in $((SECONDS - start)) s."
