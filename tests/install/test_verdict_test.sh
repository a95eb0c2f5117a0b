#!/usr/bin/env bash
# test.sh's verdict and exit status, with every stage it runs replaced by a
# stub that passes or fails as the case says: a copy of the script runs in
# a scratch tree whose other scripts, cmake and ctest are the stubs.
set -uo pipefail
source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

stub() {  # stub PATH EXIT-STATUS OUTPUT
  printf '#!/usr/bin/env bash\nprintf "%%s\\n" %q\nexit %d\n' "$3" "$2" >"$1"
  chmod +x "$1"
}

# run_case NAME BUILD CTEST SANITIZE FUZZ: each the exit status of its stage.
run_case() {
  local name=$1 build=$2 ctest=$3 sanitize=$4 fuzz=$5
  local root="$scratch/$name"
  mkdir -p "$root/scripts" "$root/bin"
  cp "$source_root/scripts/test.sh" "$root/scripts/"
  stub "$root/scripts/install-deps.sh" 0 ""
  stub "$root/bin/cmake" "$build" "cmake ran"
  stub "$root/bin/ctest" "$ctest" \
    "$([[ $ctest -eq 0 ]] && echo "100% tests passed, 0 tests failed out of 40" ||
       echo "95% tests passed, 2 tests failed out of 40")"
  stub "$root/scripts/sanitize.sh" "$sanitize" \
    "$([[ $sanitize -eq 0 ]] && echo "100% tests passed, 0 tests failed out of 41" ||
       echo "97% tests passed, 1 tests failed out of 41")"
  stub "$root/scripts/fuzz.sh" "$fuzz" \
    "$(printf 'target           executions     exec/s  findings\n%-14s %12s %10s  %s\n%-14s %12s %10s  %s' \
        res 1000 33 none terminal 900 30 \
        "$([[ $fuzz -eq 0 ]] && echo none || echo "crash-1 ERROR: AddressSanitizer")")"
  status=0
  PATH="$root/bin:$PATH" bash "$root/scripts/test.sh" >"$root/out" 2>&1 || status=$?
  out="$root/out"
  logs="$root/test-logs"
}

line() { grep -E "^  $1 " "$out"; }
expect_line() {  # expect_line CASE STAGE PATTERN
  line "$2" | grep -qE -- "$3" || fail "$1: $2 line is not /$3/: $(line "$2")"
}

run_case all_pass 0 0 0 0
[[ $status -eq 0 ]] || fail "all_pass: exit status $status"
grep -qE "^test.sh: ALL PASSED in [0-9]" "$out" ||
  fail "all_pass: no ALL PASSED verdict"
expect_line all_pass build "passed"
expect_line all_pass tests "passed +40 of 40 tests .* test-logs/tests.log$"
expect_line all_pass sanitizers "passed +41 of 41 tests"
expect_line all_pass fuzzing "passed +2 targets, none with findings"
grep -q "100% tests passed, 0 tests failed out of 40" "$out" ||
  fail "all_pass: ctest's own summary is not in the output"
grep -q "100% tests passed" "$logs/tests.log" || fail "all_pass: no tests.log"

run_case tests_and_fuzz_fail 0 8 0 1
[[ $status -ne 0 ]] || fail "tests_and_fuzz_fail: exit status 0"
grep -q "^test.sh: FAILED after" "$out" || fail "tests_and_fuzz_fail: no FAILED verdict"
expect_line tests_and_fuzz_fail tests "FAILED +38 of 40 tests"
expect_line tests_and_fuzz_fail sanitizers "passed"
expect_line tests_and_fuzz_fail fuzzing "FAILED +2 targets, 1 with findings"

run_case build_fails 1 0 0 0
[[ $status -ne 0 ]] || fail "build_fails: exit status 0"
expect_line build_fails build "FAILED"
expect_line build_fails tests "not run"
grep -q "ctest" "$logs/build.log" && fail "build_fails: tests ran after a failed build"

run_case sanitizers_fail 0 0 1 0
[[ $status -ne 0 ]] || fail "sanitizers_fail: exit status 0"
expect_line sanitizers_fail sanitizers "FAILED +40 of 41 tests"

if [[ $failures -gt 0 ]]; then
  echo "$failures failed"
  exit 1
fi
