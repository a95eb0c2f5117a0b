#!/usr/bin/env bash
# Makes the screenshots in docs/ anew from the headless desktop, so that
# they show what the program really draws.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >/dev/null
cmake --build "$root/build" --target zov_screenshots
"$root/build/tools/screenshots/zov_screenshots" "$root/samples" "$root/docs"
