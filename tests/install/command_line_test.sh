#!/usr/bin/env bash
# What the programs and scripts answer on their command lines, and what they
# refuse before doing anything.
#
#   command_line_test.sh ZOV1 DEMOHOST VERSION
set -uo pipefail
zov1=$1 demohost=$2 version=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The scripts' answers must come before they install or build anything: they
# run with a PATH that has nothing but the shell tools, so that any apt-get,
# cmake or compiler call fails the case.
mkdir "$scratch/bin"
for tool in bash sed dirname cat; do ln -s "$(command -v "$tool")" "$scratch/bin/"; done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check NAME STATUS STDOUT-PATTERN STDERR-PATTERN -- COMMAND...
# An empty pattern means that stream must stay empty.
check() {
  local name=$1 want=$2 out_re=$3 err_re=$4
  shift 5
  local status=0
  timeout 20 "$@" >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
  [[ $status -eq $want ]] || fail "$name: exit status $status, not $want"
  for stream in out err; do
    local re=$out_re
    [[ $stream == err ]] && re=$err_re
    if [[ -z "$re" ]]; then
      [[ -s "$scratch/$stream" ]] &&
        fail "$name: std$stream not empty: $(head -3 "$scratch/$stream")"
    elif ! grep -qE -- "$re" "$scratch/$stream"; then
      fail "$name: std$stream lacks /$re/: $(head -3 "$scratch/$stream")"
    fi
  done
}

clean=(env -i "PATH=$PATH" "HOME=$scratch")
bare=(env -i "PATH=$scratch/bin" "HOME=$scratch")

check "zov1 --help" 0 "^Usage: zov1 \[--help \| --version\]" "" -- \
  "${clean[@]}" "$zov1" --help
check "zov1 --help lists the settings" 0 "WPL_DISPLAY.*WPL_SCREEN|^  WPL_PROBE " "" -- \
  "${clean[@]}" "$zov1" --help
check "zov1 --version" 0 "^zov1 $version\$" "" -- \
  "${clean[@]}" "$zov1" --version
check "unknown option" 2 "" "^zov1: unknown option --bogus \(try zov1 --help\)$" -- \
  "${clean[@]}" "$zov1" --bogus
check "a mistake after --help" 2 "" "unknown option -v" -- \
  "${clean[@]}" "$zov1" --help -v
check "an argument" 2 "" "^zov1: no arguments are taken: CONTACT.LST" -- \
  "${clean[@]}" "$zov1" CONTACT.LST
check "headless without a probe" 1 "" "WPL_DISPLAY=headless needs WPL_PROBE" -- \
  "${clean[@]}" WPL_DISPLAY=headless "$zov1"
check "headless with a probe that cannot open" 1 "" "$scratch/none/probe.sock" -- \
  "${clean[@]}" WPL_DISPLAY=headless "WPL_PROBE=$scratch/none/probe.sock" "$zov1"
check "no display" 1 "" "display" -- \
  "${clean[@]}" "$zov1"
# SDL's display module is code: a copy planted where the program was
# started is never loaded, even when a search path names that folder.
mkdir "$scratch/planted"
echo "not a module" >"$scratch/planted/wpl_sdl_display.so"
for search in . ":$scratch/none"; do
  check "no module from the start folder (LD_LIBRARY_PATH=$search)" 1 "" \
    "no display: neither DISPLAY" -- env -i -C "$scratch/planted" \
    "PATH=$PATH" "HOME=$scratch" "LD_LIBRARY_PATH=$search" WPL_DISPLAY=sdl \
    "$zov1"
done

check "demohost --help" 0 "^Usage: demohost \[--link PATH\] \[--pace\] \[--record FILE\]" "" -- \
  "${clean[@]}" "$demohost" --help
check "demohost, unknown option" 2 "" "^demohost: unknown option --bogus" -- \
  "${clean[@]}" "$demohost" --bogus
check "demohost, option without its value" 2 "" "^demohost: --record needs a value" -- \
  "${clean[@]}" "$demohost" --record
echo "the user's" >"$scratch/file"
check "demohost --link on a file" 1 "" "cannot make the link $scratch/file" -- \
  "${clean[@]}" "$demohost" --link "$scratch/file"
grep -qx "the user's" "$scratch/file" || fail "demohost --link replaced a file"
check "demohost --record where it cannot write" 1 "" "cannot write $scratch/none/rec" -- \
  "${clean[@]}" "$demohost" --record "$scratch/none/rec"

for script in run test; do
  check "$script.sh --help" 0 "^  scripts/$script.sh \[--help\]" "" -- \
    "${bare[@]}" "$root/scripts/$script.sh" --help
done
check "test.sh, unknown option" 2 "" "unknown option --fast" -- \
  "${bare[@]}" "$root/scripts/test.sh" --fast
check "run.sh without a display" 1 "" "no display.*DISPLAY" -- \
  "${bare[@]}" "$root/scripts/run.sh"
check "run.sh headless without a probe" 2 "" "needs WPL_PROBE" -- \
  "${bare[@]}" WPL_DISPLAY=headless "$root/scripts/run.sh"

if [[ $failures -gt 0 ]]; then
  echo "$failures failed"
  exit 1
fi
