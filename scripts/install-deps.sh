#!/usr/bin/env bash
# Installs the Debian packages a purpose needs; only missing ones, so a
# second run costs a few dpkg queries.  Uses sudo unless run as root.
#
#   scripts/install-deps.sh [run] [build] [test]   (default: all three)
#
# run:   what the program needs to run (its libraries and font).
# build: the compiler and the libraries' headers, to build the program.
# test:  GoogleTest, the end-to-end tools, fuzzing, benchmarks, packaging.
# Names that differ between releases (the clang runtime, libpng's soname)
# are picked from what the machine's package lists have.
set -euo pipefail

run_packages=(
  fontconfig fonts-terminus-otb libsdl2-2.0-0 libfreetype6 libfontconfig1
  libx11-6 socat
)
build_packages=(
  cmake ninja-build pkg-config g++ llvm
  libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev libx11-dev
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
  clang clang-format python3 valgrind dpkg-dev desktop-file-utils
  xvfb xdotool xclip x11-utils imagemagick xterm stterm libxtst-dev
  ser2net
)

usage() { sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }

groups=()
for arg in "$@"; do
  case "$arg" in
    run|build|test) groups+=("$arg") ;;
    -h|--help) usage; exit 0 ;;
    *) echo "install-deps.sh: unknown group $arg" >&2; usage >&2; exit 2 ;;
  esac
done
[[ ${#groups[@]} -eq 0 ]] && groups=(run build test)

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
apt() { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }

installed() {
  [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == \
     "install ok installed" ]]
}
known() { [[ -n $(apt-cache show --no-all-versions "$1" 2>/dev/null) ]]; }

# A fresh machine may have no package lists yet: fetch them once, before the
# first name has to be looked up.
updated=0
update_once() {
  if [[ $updated -eq 0 ]]; then
    apt update -q
    updated=1
  fi
}
lookup() {
  known "$1" || update_once
}

# Sets the variable named $1 to the first of the other arguments this
# release has.
pick_first() {
  local var=$1 candidate
  shift
  for candidate in "$@"; do
    installed "$candidate" && { printf -v "$var" %s "$candidate"; return; }
  done
  lookup "$1"
  for candidate in "$@"; do
    known "$candidate" && { printf -v "$var" %s "$candidate"; return; }
  done
  echo "install-deps.sh: none of $* is in this release" >&2
  exit 1
}

wanted=()
for group in "${groups[@]}"; do
  case "$group" in
    run)
      pick_first png libpng16-16t64 libpng16-16
      wanted+=("${run_packages[@]}" "$png")
      ;;
    build) wanted+=("${build_packages[@]}") ;;
    test)
      # The libFuzzer and sanitizer runtimes of the release's default clang
      # ("clang" depends on clang-N); older releases keep the runtime in
      # libclang-common-N-dev.
      lookup clang
      major=$(apt-cache depends --no-recommends --no-suggests clang |
              sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1)
      if [[ -z "$major" ]]; then
        echo "install-deps.sh: cannot tell the version of clang" >&2
        exit 1
      fi
      pick_first runtime "libclang-rt-$major-dev" "libclang-common-$major-dev"
      wanted+=("${test_packages[@]}" "libfuzzer-$major-dev" "$runtime")
      ;;
  esac
done

missing=()
for package in "${wanted[@]}"; do
  installed "$package" || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
update_once
apt install -y -q --no-install-recommends "${missing[@]}"
