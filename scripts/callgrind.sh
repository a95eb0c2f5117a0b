#!/usr/bin/env bash
# Instructions per byte of the terminal's interpreter (on a null DC and
# drawing on a bitmap) and of libvterm with its screen layer (bare, and
# drawn at once or once per read where it does not scroll), counted by
# valgrind's callgrind on each benchmark stream: the figure that stays the
# same from one machine to another.  Optional argument: bytes fed per stream
# (default 1 MiB).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/bench-build.sh"
bytes=${1:-1048576}

if ! command -v valgrind >/dev/null; then
  echo "callgrind.sh: needs valgrind (apt-get install valgrind)" >&2
  exit 1
fi
configure_bench_build
cmake --build "$build" --target bench/interpreter/interpreter_icount >/dev/null
icount="$build/bench/interpreter/interpreter_icount"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions per byte of one interpreter on one stream, or "-" when the
# driver cannot run it (built without libvterm).
per_byte() {
  local file="$out/$1.$2"
  if ! valgrind --tool=callgrind --callgrind-out-file="$file" \
      --collect-atstart=no --toggle-collect='*FeedStream*' \
      "$icount" "$1" "$2" "$bytes" 2>"$file.log"; then
    echo "-"
    return
  fi
  awk -v bytes="$bytes" '/^(summary|totals):/ { printf "%.1f", $2 / bytes; exit }' \
    "$file"
}

printf "Instructions per byte, %d bytes a stream\n" "$bytes"
printf "%-16s %13s %13s %13s %14s %13s %14s\n" stream ours_null_dc \
  ours_drawing libvterm "libvterm/ours" libvterm_at_once libvterm_per_read
while read -r stream; do
  null=$(per_byte ours_null_dc "$stream")
  drawing=$(per_byte ours_drawing "$stream")
  peer=$(per_byte libvterm "$stream")
  ratio=$(awk -v p="$peer" -v n="$null" \
    'BEGIN { if (p == "-" || n == "-") print "-"; else printf "%.2fx", p / n }')
  at_once=$(per_byte libvterm_at_once "$stream")
  per_read=$(per_byte libvterm_per_read "$stream")
  printf "%-16s %13s %13s %13s %14s %13s %14s\n" "$stream" "$null" \
    "$drawing" "$peer" "$ratio" "$at_once" "$per_read"
done < <("$icount" --streams)
