#!/usr/bin/env bash
# Installs what is missing, builds the program and the demonstration host,
# and runs the program on the sample list in samples/ with COM1 on the
# host's pseudo-terminal.  The host stops when the program ends.
#
#   scripts/run.sh [--help] [demohost options...]
#
# The options go to the host: --pace (the line's speed), --record FILE
# (keep what it sends), --link PATH (a link to its pseudo-terminal).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

case "${1:-}" in
  -h|--help) sed -n '2,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
esac

# Found out before anything is installed or built.
if [[ "${WPL_DISPLAY:-sdl}" == headless ]]; then
  if [[ -z "${WPL_PROBE:-}" ]]; then
    echo "run.sh: WPL_DISPLAY=headless needs WPL_PROBE=/path/to/socket:" \
         "without it nothing could see or answer the program" >&2
    exit 2
  fi
elif [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<'EOF'
run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).
Run it in a desktop session, from a terminal there or over `ssh -X`.
Without any screen, run the program headless and look at it through its
probe socket:
  WPL_DISPLAY=headless WPL_PROBE=$XDG_RUNTIME_DIR/zov1.sock scripts/run.sh &
  echo screen | socat - UNIX-CONNECT:$XDG_RUNTIME_DIR/zov1.sock > screen.png
EOF
  exit 1
fi

"$root/scripts/install-deps.sh" run build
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
