#!/usr/bin/env bash
# Writes to $1 the seeds too large to keep in the tree: lists at the size
# limit and either side of it, and one of more lines than the list keeps.
set -euo pipefail
out=$1
mkdir -p "$out"
lines=
for ((i = 0; i < 150; i++)); do
  lines+=$(printf 'TXT    NOTES%03d Conference %d\r\n_' "$i" "$i")
  lines=${lines%_}
done
printf '%s' "$lines" >"$out/many_lines.lst"
big=$lines
while ((${#big} < 24001)); do big+=$lines; done
for cb in 23999 24000 24001; do
  printf '%s' "${big:0:cb}" >"$out/size_$cb.lst"
done
