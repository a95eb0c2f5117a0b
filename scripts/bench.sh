#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one of them (each
# executable named *_bench under bench/).  Each prints its figures and then
# the ratios measured side by side in the same run, with the goals they are
# held to.  Arguments go to every benchmark, e.g. --benchmark_filter=sign_on
# or --benchmark_repetitions=5.  bench/peers/peers_bench (the program on a
# real display beside xterm and st) ignores those and is run on its own for
# its options: build-bench/bench/peers/peers_bench --rounds=N.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench-build.sh"

configure_bench_build
mapfile -t benches < <(ninja -C "$build" -t targets all |
  sed -n 's|^\(bench/[^:]*_bench\): CXX_EXECUTABLE_LINKER.*|\1|p' | sort)
if [[ ${#benches[@]} -eq 0 ]]; then
  echo "bench.sh: no benchmarks found in $build" >&2
  exit 1
fi
cmake --build "$build" --target "${benches[@]}"

for bench in "${benches[@]}"; do
  echo
  echo "=== $bench"
  "$build/$bench" "$@"
done
