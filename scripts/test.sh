#!/usr/bin/env bash
# Installs what is missing, builds everything from scratch and runs every
# test: unit, headless and end-to-end (the end-to-end tests start their own
# Xvfb servers), then the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for 30 seconds.  Ends
# with one verdict: each stage, what passed, how long, where its log is.
# Exits non-zero when anything failed.
#
#   scripts/test.sh [--help]
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-test"
logs="$root/test-logs"

case "${1:-}" in
  "") ;;
  -h|--help) sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "test.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh" || exit 1
rm -rf "$logs"
mkdir -p "$logs"

verdict=()
failed=0
started=$SECONDS

duration() {
  local s=$1
  if [[ $s -ge 60 ]]; then printf '%d min %02d s' $((s / 60)) $((s % 60))
  else printf '%d s' "$s"; fi
}

# ctest's own summary line, e.g. "100% tests passed, 0 tests failed out of
# 512", as "512 of 512 tests passed".
ctest_counts() {
  sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests failed out of ([0-9]+)$/\1 \2/p' \
    "$1" | tail -1 | { read -r bad all && echo "$((all - bad)) of $all tests"; }
}

# fuzz.sh's table: a row a target, "none" at its end when nothing was found.
fuzz_counts() {
  local rows
  rows=$(grep -E '^[a-z_]+ +[0-9?]+ +[0-9.?]+  ' "$1")
  local found
  found=$(grep -vc ' none$' <<<"$rows")
  echo "$(grep -c . <<<"$rows") targets, $([[ $found -eq 0 ]] && echo none || echo "$found") with findings"
}

# stage NAME LOG COUNTS COMMAND...: runs the command with its output shown
# and kept in LOG, and adds its line to the verdict.
stage() {
  local name=$1 log=$2 counts=$3
  shift 3
  echo "==== $name"
  local start=$SECONDS status=0
  "$@" 2>&1 | tee "$log" || status=$?
  local took result detail=""
  took=$(duration $((SECONDS - start)))
  [[ -n "$counts" ]] && detail=$("$counts" "$log" 2>/dev/null || true)
  if [[ $status -eq 0 ]]; then result=passed; else result=FAILED; failed=1; fi
  verdict+=("$(printf '  %-11s %-6s  %-30s %-11s %s' "$name" "$result" \
    "$detail" "$took" "${log#"$root/"}")")
  return "$status"
}

build_all() {
  rm -rf "$build" &&
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZOV_TESTS=ON -DZOV_BENCHMARKS=ON &&
  cmake --build "$build"
}

if stage build "$logs/build.log" "" build_all; then
  stage tests "$logs/tests.log" ctest_counts \
    ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)"
else
  verdict+=("  tests       not run: the build failed")
fi
stage sanitizers "$logs/sanitizers.log" ctest_counts \
  "$root/scripts/sanitize.sh" --fresh
stage fuzzing "$logs/fuzzing.log" fuzz_counts \
  "$root/scripts/fuzz.sh" --fresh -t 30

rule=$(printf '=%.0s' {1..72})
echo
echo "$rule"
if [[ $failed -eq 0 ]]; then
  echo "test.sh: ALL PASSED in $(duration $((SECONDS - started)))"
else
  echo "test.sh: FAILED after $(duration $((SECONDS - started)))"
fi
printf '%s\n' "${verdict[@]}"
echo "  Each stage's whole output is in ${logs#"$root/"}/"
echo "$rule"
exit "$failed"
