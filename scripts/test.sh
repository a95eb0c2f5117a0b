#!/usr/bin/env bash
# Installs what is missing, builds everything from scratch and runs every
# test: unit, headless and end-to-end (the end-to-end tests start their own
# Xvfb servers).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-test"

"$root/scripts/install-deps.sh"
rm -rf "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure --timeout 300 \
  -j "$(nproc)"

# Sanitizers and fuzzing: the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for 30 seconds.
"$root/scripts/sanitize.sh" --fresh
"$root/scripts/fuzz.sh" --fresh -t 30
