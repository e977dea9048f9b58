#!/usr/bin/env bash
# Fuzzes every target with libFuzzer under ASan and UBSan, each for SECONDS
# (default 600), and keeps what it finds:
#   tools/fuzz.sh [SECONDS] [TARGET...]
# New inputs that reach new code are merged into tests/fuzz/corpus/<target>/;
# a crash input lands in tests/fuzz/crashes/<target>/, where the test build's
# replay finds it from then on. A summary line per target goes to stdout.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(bmp_fuzz cursor_fuzz definition_fuzz definition_grammar_fuzz media_midi_fuzz media_wav_fuzz media_avi_fuzz
           media_mjpeg_fuzz)

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=true
flags="-g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRALO_FUZZ=ON -DPRALO_TESTS=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
nice ninja -C build-fuzz -j2 "${targets[@]}"

# FFmpeg and FluidSynth keep a few allocations for the life of the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
for t in "${targets[@]}"; do
  # The grammar alone grows the reader's corpus, which its replay reads
  # (tests/fuzz/CMakeLists.txt).
  corpus=tests/fuzz/corpus/${t/definition_grammar_fuzz/definition_fuzz}
  crashes=tests/fuzz/crashes/$t
  work=build-fuzz/work/$t
  rm -rf "$work"
  mkdir -p "$corpus" "$crashes" "$work"
  log=build-fuzz/$t.log
  before=$(ls "$corpus" | wc -l)
  rc=0
  nice build-fuzz/tests/fuzz/$t -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "$work" "$corpus" >"$log" 2>&1 || rc=$?
  nice build-fuzz/tests/fuzz/$t -merge=1 "$corpus" "$work" >>"$log" 2>&1 || true
  after=$(ls "$corpus" | wc -l)
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  found=$(ls "$crashes" | wc -l)
  echo "$t: ${seconds}s, ${runs:-?} executions, $((after - before)) new corpus entries, $found crash files, exit $rc"
  [ "$rc" -eq 0 ] || status=1
done
rmdir tests/fuzz/crashes/* 2>/dev/null || true
exit $status
