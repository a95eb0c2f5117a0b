#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each one, all at the same time, for a
# given time or a given number of executions.  Prints the executions, the
# speed, the edges covered and the findings of every target; exits non-zero
# on any finding.
#
#   scripts/fuzz.sh [-t SECONDS] [-n RUNS] [-j JOBS] [--fresh] [TARGET...]
#
# -t: seconds per target (default 30, or no limit with -n).  -n: executions
# per target, shared among its processes.  -j: fuzz each target in this
# many processes.  --fresh: rebuild the build directory from scratch.
# TARGET names a folder of fuzz/ (default: all of them).  Each target runs
# with its fuzz/<target>/options (libFuzzer flags, one a line), its
# fuzz/<target>/<target>.dict, the seeds of fuzz/corpus/<target> and those
# fuzz/<target>/seeds.sh writes.  The corpus each target grows is kept in
# build-fuzz/corpus/<target> and used again by the next run.  Findings go
# to build-fuzz/findings/<target>/, logs to build-fuzz/logs/<target>.<n>.log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"

seconds=
runs=-1
jobs=1
fresh=0
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    -t) seconds="$2"; shift 2 ;;
    -n) runs="$2"; shift 2 ;;
    -j) jobs="$2"; shift 2 ;;
    --fresh) fresh=1; shift ;;
    -h|--help) sed -n '2,19p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [[ -z "$seconds" ]]; then
  [[ $runs -ge 0 ]] && seconds=0 || seconds=30
fi

if [[ ${#targets[@]} -eq 0 ]]; then
  for dir in "$root"/fuzz/*/; do
    name=$(basename "$dir")
    [[ -f "$dir/${name}_fuzz.cpp" ]] && targets+=("$name")
  done
fi
for t in "${targets[@]}"; do
  if [[ ! -f "$root/fuzz/$t/${t}_fuzz.cpp" ]]; then
    echo "fuzz.sh: no fuzz target $t in fuzz/" >&2
    exit 2
  fi
done

[[ $fresh -eq 1 ]] && rm -rf "$build"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOV_FUZZ=ON -DZOV_TESTS=ON -DZOV_BENCHMARKS=OFF
fi
cmake --build "$build" --target "${targets[@]/%/_fuzz}"

mkdir -p "$build/logs"
# A finding must stop the run with a report, never be recovered from.
export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:${LSAN_OPTIONS:-}"

# The arguments of one target's processes, without the seed and the count.
target_args() {
  local t=$1 dir="$root/fuzz/$1"
  args=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
        -artifact_prefix="$build/findings/$t/")
  [[ -f "$dir/$t.dict" ]] && args+=(-dict="$dir/$t.dict")
  if [[ -f "$dir/options" ]]; then
    local flag
    while read -r flag; do [[ -n "$flag" ]] && args+=("$flag"); done \
      <"$dir/options"
  fi
  dirs=("$build/corpus/$t")
  [[ -d "$root/fuzz/corpus/$t" ]] && dirs+=("$root/fuzz/corpus/$t")
  if [[ -x "$dir/seeds.sh" ]]; then
    rm -rf "$build/seeds/$t"
    "$dir/seeds.sh" "$build/seeds/$t"
    dirs+=("$build/seeds/$t")
  fi
}

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  rm -f "$build/logs/$t".*.log
  target_args "$t"
  for ((j = 1; j <= jobs; j++)); do
    # The executions are shared out; every process has a seed of its own.
    share=-1
    [[ $runs -ge 0 ]] && share=$(( (runs + jobs - j) / jobs ))
    "$build/fuzz/$t/${t}_fuzz" "${args[@]}" -runs="$share" -seed="$j" \
      "${dirs[@]}" >"$build/logs/$t.$j.log" 2>&1 &
    pids+=("$t:$!")
  done
done

declare -A status
for entry in "${pids[@]}"; do
  rc=0
  wait "${entry#*:}" || rc=$?
  [[ $rc -ne 0 ]] && status[${entry%%:*}]=$rc
done

failed=0
printf '%-14s %12s %10s %8s  %s\n' target executions exec/s edges findings
for t in "${targets[@]}"; do
  execs=0 rate=0 edges=0 found="" summary=""
  for log in "$build/logs/$t".*.log; do
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    r=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    e=$(grep -aoE ' cov: [0-9]+' "$log" | tail -1 | tr -dc 0-9)
    execs=$((execs + ${n:-0})) rate=$((rate + ${r:-0}))
    [[ ${e:-0} -gt $edges ]] && edges=$e
    f=$(grep -a 'Test unit written to' "$log" | sed 's/.*Test unit written to //' || true)
    if [[ -n "$f" ]]; then
      found+="$f "
      [[ -z "$summary" ]] && summary=$(grep -a -m1 -E '^finding: |ERROR: |runtime error' "$log" || true)
    fi
  done
  if [[ -n "${status[$t]:-}" || -n "$found" ]]; then
    failed=1
    printf '%-14s %12s %10s %8s  %s\n' "$t" "$execs" "$rate" "$edges" \
      "${found:-exit status ${status[$t]}} $summary"
  else
    printf '%-14s %12s %10s %8s  %s\n' "$t" "$execs" "$rate" "$edges" none
  fi
done
if [[ $failed -ne 0 ]]; then
  echo "fuzz.sh: findings above; logs in $build/logs" >&2
  exit 1
fi
