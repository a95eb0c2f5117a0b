# Sourced by bench.sh and callgrind.sh: the Release build both measure.
# Sets $root and $build.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"

configure_bench_build() {
  "$root/scripts/install-deps.sh"
  # GCC 12 reports overlapping copies inside std::string at -O3 that cannot
  # happen (its bug 105651); without this the optimized build stops on them.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZOV_BENCHMARKS=ON -DCMAKE_CXX_FLAGS=-Wno-restrict >/dev/null
}
