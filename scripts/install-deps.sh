#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Only missing packages are installed, so a second run costs a few dpkg
# queries.  Uses sudo unless run as root.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++ clang llvm clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev fontconfig fonts-terminus-otb
  libpng-dev libsdl2-dev libx11-dev
  xvfb xdotool xclip x11-utils imagemagick socat ser2net
  libvterm-dev libfuzzer-14-dev libclang-rt-14-dev
  python3 valgrind
  xterm stterm libxtst-dev
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$package")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
