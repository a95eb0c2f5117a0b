#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DZOV_SANITIZE=ON) in build-asan and runs the whole test suite there.
# LeakSanitizer is on with them, so a test that leaks fails.
#
#   scripts/sanitize.sh [--fresh] [ctest arguments...]
#
# --fresh: rebuild the build directory from scratch.  Further arguments go
# to ctest, e.g. -L unit or -R terminal.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-asan"

if [[ "${1:-}" == "--fresh" ]]; then
  rm -rf "$build"
  shift
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZOV_SANITIZE=ON -DZOV_TESTS=ON -DZOV_BENCHMARKS=OFF
fi
cmake --build "$build"
# A report must fail the test, never be recovered from.
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:${LSAN_OPTIONS:-}"
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" "$@"
