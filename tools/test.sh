#!/usr/bin/env bash
# Build everything with warnings as errors and run every test; then build the
# unit and scenario tests (with the fuzz corpus replays) a second time under
# AddressSanitizer and UBSan and run them again.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh
pralo_install "${PRALO_PACKAGES[@]}" "${PRALO_TEST_PACKAGES[@]}"
start=$SECONDS
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRALO_TESTS=ON -DPRALO_WERROR=ON >/dev/null
cmake --build build-test
(cd build-test && ctest --output-on-failure --timeout 600)

# GCC 12 warns falsely of uninitialised variants when it inlines with ASan.
san="-O1 -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -Wno-maybe-uninitialized"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPRALO_TESTS=ON -DPRALO_WERROR=ON \
  "-DCMAKE_C_FLAGS=$san" "-DCMAKE_CXX_FLAGS=$san" >/dev/null
# The soak's ten minutes run once, in the plain build.
targets=$(cmake --build build-asan --target help | sed -n 's/^\(test_[a-z]*\|[a-z_]*_fuzz_replay\): .*/\1/p' | grep -v test_soak)
# shellcheck disable=SC2086
cmake --build build-asan --target $targets
export ASAN_OPTIONS=detect_stack_use_after_return=1:strict_init_order=1 UBSAN_OPTIONS=print_stacktrace=1
(cd build-asan && ctest --output-on-failure --timeout 900 -E 'EndToEnd|_NOT_BUILT')
echo "All tests passed, with and without sanitizers, in $((SECONDS - start)) s."
