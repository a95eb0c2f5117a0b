#!/usr/bin/env bash
# Writes to $1 the seeds too large to keep in the tree: an entry line and
# item files at the size limit and either side of it.
set -euo pipefail
out=$1
mkdir -p "$out"
item=$'12\r\n'
for ((i = 0; i < 1200; i++)); do item+="line $i of the item"$'\r\n'; done
for cb in 23999 24000 24001; do
  printf 'TXT    NOTES\n%s' "${item:0:cb}" >"$out/size_$cb.item"
done
