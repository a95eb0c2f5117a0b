# Sourced by bench.sh and callgrind.sh: the Release build both measure.
# Sets $root and $build.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

configure_bench_build() {
  "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZOV_BENCHMARKS=ON >/dev/null
}
