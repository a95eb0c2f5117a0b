#!/usr/bin/env bash
# Makes the Debian package from a finished build, checks what it holds and
# what it depends on, unpacks it into a scratch root with dpkg and runs the
# installed program headless on the sample list, with the installed
# demonstration host on COM1, and once on SDL's display, which it loads
# from the module it ships.
#
#   package_test.sh BUILD_DIR SAMPLES_DIR
set -euo pipefail
build=$1 samples=$2
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(echo "$scratch"/out/*.deb)
[[ -f "$deb" ]] || fail "no .deb made"

# Every dependency is a package of this release, installed here since the
# program ran; the font and the display library are among them.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for want in fonts-terminus-otb libsdl2 libfreetype libfontconfig libpng; do
  [[ "$depends" == *"$want"* ]] || fail "Depends lacks $want"
done
IFS=',' read -ra entries <<<"$depends"
for entry in "${entries[@]}"; do
  name=$(sed -E 's/^ *([^ (|]+).*/\1/' <<<"$entry")
  [[ $(dpkg-query -W -f='${Status}' "$name" 2>/dev/null) == "install ok installed" ]] ||
    fail "dependency $name is not a package installed here"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/zov1 usr/bin/demohost usr/share/man/man1/zov1.1.gz \
            usr/share/man/man1/demohost.1.gz usr/share/applications/zov1.desktop \
            usr/share/icons/hicolor/32x32/apps/zov1.png \
            usr/lib/zov1/wpl_sdl_display.so; do
  [[ -f "$root/$file" ]] || fail "the package lacks $file"
done
unexpected=$(dpkg-deb -c "$deb" | awk '{print $NF}' | grep -v '/$' |
  grep -vE '^\./usr/(bin/(zov1|demohost)|lib/zov1/wpl_sdl_display\.so|share/(man/man1/(zov1|demohost)\.1\.gz|applications/zov1\.desktop|icons/hicolor/32x32/apps/zov1\.png))$' || true)
[[ -z "$unexpected" ]] || fail "the package holds more than it should: $unexpected"
zcat "$root/usr/share/man/man1/zov1.1.gz" | grep -q '^\.TH ZOV1 1' || fail "zov1.1 is no manual page"
desktop-file-validate "$root/usr/share/applications/zov1.desktop" || fail "the desktop entry is not valid"
grep -qx 'Exec=zov1' "$root/usr/share/applications/zov1.desktop" || fail "the desktop entry does not run zov1"
grep -qx 'Icon=zov1' "$root/usr/share/applications/zov1.desktop" || fail "the desktop entry names another icon"
python3 - "$root/usr/share/icons/hicolor/32x32/apps/zov1.png" <<'PY' || fail "the icon is not a 32 x 32 RGBA PNG"
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n' and data[12:16] == b'IHDR'
w, h, depth, colour = struct.unpack('>IIBB', data[16:26])
assert (w, h, depth, colour) == (32, 32, 8, 6)
PY

"$root/usr/bin/zov1" --version | grep -qE '^zov1 [0-9]' || fail "installed zov1 --version"

# The installed programs only: the sample list in a folder of the test's
# own, the host's pseudo-terminal behind a link there.
conf="$scratch/conf"
mkdir "$conf"
cp "$samples"/* "$conf/"
"$root/usr/bin/demohost" --link "$scratch/tty" >"$scratch/host.out" &
pids+=($!)
for _ in $(seq 100); do [[ -L "$scratch/tty" ]] && break; sleep 0.1; done
[[ -L "$scratch/tty" ]] || fail "the installed demohost made no pseudo-terminal"
(cd "$conf" && exec env -i PATH=/usr/bin:/bin "HOME=$scratch" \
   WPL_DISPLAY=headless "WPL_PROBE=$scratch/probe.sock" "WPL_COM1=$scratch/tty" \
   ${ASAN_OPTIONS:+"ASAN_OPTIONS=$ASAN_OPTIONS"} ${LSAN_OPTIONS:+"LSAN_OPTIONS=$LSAN_OPTIONS"} \
   "$root/usr/bin/zov1") 2>"$scratch/zov1.err" &
program=$!
pids+=($program)

python3 - "$scratch/probe.sock" <<'PY' || { cat "$scratch/zov1.err" >&2; fail "the installed program's window tree"; }
import json, socket, sys, time
deadline = time.time() + 20
while True:
    try:
        s = socket.socket(socket.AF_UNIX)
        s.connect(sys.argv[1])
        break
    except OSError:
        if time.time() > deadline:
            sys.exit("no probe socket")
        time.sleep(0.1)
f = s.makefile('rw')
# The main window, on its own: a missing list or port would show a box.
while True:
    f.write('tree\n'); f.flush()
    tree = json.loads(f.readline())
    shown = [w for w in tree['windows'] if w['visible']]
    if shown and shown[0]['class'] == 'Zov1' or time.time() > deadline:
        break
    time.sleep(0.1)
texts = [(w['class'], w['text']) for w in shown]
assert len(shown) == 1 and shown[0]['class'] == 'Zov1', texts
assert tree['active'] == shown[0]['hwnd'], tree['active']
print('main window:', texts[0])
PY

kill -TERM "$program"
status=0
wait "$program" || status=$?
[[ $status -eq 0 ]] || { cat "$scratch/zov1.err" >&2; fail "zov1 ended with $status on SIGTERM"; }

# SDL comes only with the display that uses it: from the installed module,
# not from the program's own links (SDL's offscreen driver needs no server).
readelf -d "$root/usr/bin/zov1" | grep -q 'NEEDED.*libSDL2' &&
  fail "the installed zov1 links SDL itself"
(cd "$conf" && exec env -i PATH=/usr/bin:/bin "HOME=$scratch" \
   WPL_DISPLAY=sdl SDL_VIDEODRIVER=offscreen "WPL_COM1=$scratch/tty" \
   ${ASAN_OPTIONS:+"ASAN_OPTIONS=$ASAN_OPTIONS"} ${LSAN_OPTIONS:+"LSAN_OPTIONS=$LSAN_OPTIONS"} \
   "$root/usr/bin/zov1") 2>"$scratch/sdl.err" &
sdl=$!
pids+=($sdl)
module="$root/usr/lib/zov1/wpl_sdl_display.so"
for _ in $(seq 100); do grep -qF "$module" "/proc/$sdl/maps" 2>/dev/null && break; sleep 0.1; done
grep -qF "$module" "/proc/$sdl/maps" ||
  { cat "$scratch/sdl.err" >&2; fail "the installed zov1 did not load SDL's display from its module"; }
kill -TERM "$sdl"

echo "package $(basename "$deb") installed and ran"
