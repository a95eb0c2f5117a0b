#!/usr/bin/env bash
# Installs what is missing, builds the program and the demonstration host,
# and runs the program on the sample list in samples/ with COM1 on the
# host's pseudo-terminal.  The host stops when the program ends.
# Arguments are passed on to the host (demohost --pace, --record FILE).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  >/dev/null
cmake --build "$build" --target zov1 demohost

host_pid=
stop_host() {
  if [[ -n "$host_pid" ]]; then
    kill "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
  fi
}
trap stop_host EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The host prints the path of its pseudo-terminal's slave first.
coproc HOST { exec "$build/tools/demohost/demohost" "$@"; }
host_pid=$HOST_PID
if ! read -r slave <&"${HOST[0]}" || [[ "$slave" != /dev/* ]]; then
  echo "run.sh: the demonstration host did not start" >&2
  exit 1
fi
echo "Demonstration host on $slave"

cd "$root/samples"
status=0
WPL_COM1="$slave" "$build/app/zov1" || status=$?
exit "$status"
