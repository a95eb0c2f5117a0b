#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the display.
# Arguments are passed on to the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >/dev/null
cmake --build "$root/build" --target wpldemo
exec "$root/build/tools/wpldemo/wpldemo" "$@"
