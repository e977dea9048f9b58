#!/usr/bin/env bash
# Build everything with warnings as errors and run every test; then build the
# unit tests of the platform and the controls (with the fuzz corpus replays) a
# second time under AddressSanitizer and UBSan and run them again.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
pralo_install "${PRALO_PACKAGES[@]}" "${PRALO_TEST_PACKAGES[@]}"
start=$SECONDS
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRALO_TESTS=ON -DPRALO_WERROR=ON >/dev/null
cmake --build build-test
(cd build-test && ctest --output-on-failure --timeout 600)

# Warnings are errors in the plain build; here GCC 12 warns falsely when it
# inlines with ASan (uninitialised variants, memset bounds), so they stay warnings.
san="-O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-array-bounds"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPRALO_TESTS=ON -DPRALO_WERROR=OFF \
  "-DCMAKE_C_FLAGS=$san" "-DCMAKE_CXX_FLAGS=$san" >/dev/null
# Where outside bytes are parsed and played: the toolkit, media and controls
# tests and every fuzz replay. The whole-game tests and the soak run once, in
# the plain build, to keep the command within a quarter of an hour.
targets=$(cmake --build build-asan --target help |
  sed -n 's/^\(test_\(core\|media\|toolkit\|backends\|controls\)\|[a-z_]*_fuzz_replay\): .*/\1/p')
# shellcheck disable=SC2086
cmake --build build-asan --target $targets
export ASAN_OPTIONS=detect_stack_use_after_return=1:strict_init_order=1 UBSAN_OPTIONS=print_stacktrace=1
(cd build-asan && ctest --output-on-failure --timeout 900 -E 'EndToEnd|_NOT_BUILT')
echo "All tests passed, with and without sanitizers, in $((SECONDS - start)) s."
