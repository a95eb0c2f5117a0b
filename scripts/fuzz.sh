#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each one, all at the same time, for a
# given time (and at most a given number of executions).  Prints the
# executions and findings of every target; exits non-zero on any finding.
#
#   scripts/fuzz.sh [-t SECONDS] [-n RUNS] [-j JOBS] [--fresh] [TARGET...]
#
# -t: seconds per target (default 30).  -n: stop a target after this many
# executions (one process only).  -j: fuzz each target in this many
# processes (libFuzzer's fork mode).  --fresh: rebuild the build directory
# from scratch.  TARGET names a folder of fuzz/ (default: all of them).  The
# corpus each target grows is kept in build-fuzz/corpus/<target> and used
# again by the next run; the seeds in fuzz/corpus/<target> are read every
# time.  Findings go to build-fuzz/findings/<target>/, logs to
# build-fuzz/logs/<target>.log.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"

seconds=30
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
    -h|--help) sed -n '2,16p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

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

pids=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  args=(-max_total_time="$seconds" -runs="$runs" -timeout=10
        -print_final_stats=1 -artifact_prefix="$findings/")
  [[ $jobs -gt 1 ]] && args+=(-fork="$jobs")
  [[ -f "$root/fuzz/$t/$t.dict" ]] && args+=(-dict="$root/fuzz/$t/$t.dict")
  [[ -f "$root/fuzz/$t/max_len" ]] && args+=(-max_len="$(cat "$root/fuzz/$t/max_len")")
  seeds=()
  [[ -d "$root/fuzz/corpus/$t" ]] && seeds=("$root/fuzz/corpus/$t")
  # Each target runs in its own scratch directory: the file targets write
  # their inputs there.
  scratch=$(mktemp -d)
  (cd "$scratch" && "$build/fuzz/$t/${t}_fuzz" "${args[@]}" "$corpus" \
     "${seeds[@]}" >"$build/logs/$t.log" 2>&1; rc=$?; rm -rf "$scratch"
   exit $rc) &
  pids+=($!)
done

failed=0
printf '%-14s %12s %10s  %s\n' target executions exec/s findings
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  rc=0
  wait "${pids[$i]}" || rc=$?
  log="$build/logs/$t.log"
  if [[ $jobs -gt 1 ]]; then
    # Fork mode reports the executions of all its processes as it goes.
    last=$(grep -aE '^#[0-9]+: ' "$log" | tail -1)
    execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
    elapsed=$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$last")
    rate=$(( ${execs:-0} / (${elapsed:-1} > 0 ? ${elapsed:-1} : 1) ))
  else
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  fi
  found=$(grep -E '^artifact_prefix=.*Test unit written to' "$log" |
          sed 's/.*Test unit written to //' || true)
  if [[ $rc -ne 0 || -n "$found" ]]; then
    failed=1
    summary=$(grep -m1 -E '^finding: |ERROR: |runtime error' "$log" || true)
    printf '%-14s %12s %10s  %s\n' "$t" "${execs:-?}" "${rate:-?}" \
      "${found:-exit status $rc} ${summary}"
  else
    printf '%-14s %12s %10s  %s\n' "$t" "${execs:-?}" "${rate:-?}" none
  fi
done
if [[ $failed -ne 0 ]]; then
  echo "fuzz.sh: findings above; logs in $build/logs" >&2
  exit 1
fi
