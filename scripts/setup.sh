#!/usr/bin/env bash
# Install the Debian packages a build needs, when any is missing:
#   scripts/setup.sh          what the 64-bit build (the default preset) needs: the demo's
#   scripts/setup.sh --all    also what the 32-bit build (the m32 preset) needs: the tests'
#   scripts/setup.sh --ci     also the tools only CI uses (clang-format for
#                             scripts/format.sh --check, ccache, clang with its libFuzzer
#                             runtime for scripts/fuzz.sh)
#   scripts/setup.sh --windows  what the Windows builds (the win64 and win32
#                             presets) need instead: the mingw-w64 cross compilers,
#                             wine to run what they make, and the sources of the
#                             libraries they link, built with the same compilers:
#                             GoogleTest's from the googletest package, pugixml's
#                             from Debian's source package, which this script
#                             unpacks into build/deps/ (apt's Debian entry gets
#                             deb-src among its Types, and dpkg-dev is installed)
# The 32-bit deliverables are built with -m32: g++-multilib, and the i386
# packages of what their stand-in and tests link (pugixml, GoogleTest), for
# which dpkg must know the i386 architecture. Where the kernel runs no 32-bit
# programs (these machines' does not), the 32-bit tests run under qemu-user's
# i386 emulator (cmake/m32.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/setup.sh [--all | --ci | --windows]
Install the Debian packages the 64-bit build needs (--all: and the 32-bit build's;
--ci: and the tools CI uses; --windows: those of the Windows builds) when any is
missing, through apt-get."
packages=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
          libpugixml-dev libxml2-dev pkg-config)
m32=(g++-multilib libpugixml-dev:i386 libgtest-dev:i386 libgmock-dev:i386 qemu-user)
windows=no
case "$#:${1:-}" in
  0:) ;;
  1:--all) packages+=("${m32[@]}") ;;
  1:--ci) packages+=("${m32[@]}" clang-format clang libclang-rt-14-dev ccache) ;;
  1:--windows)
    windows=yes
    packages=(cmake ninja-build googletest g++-mingw-w64-x86-64-win32 g++-mingw-w64-i686-win32
              wine wine64 wine32:i386 dpkg-dev) ;;
  1:--help | 1:-h) echo "$usage"; exit 0 ;;
  *) echo "setup.sh: unknown argument ${1:-}" >&2; echo "$usage" >&2; exit 2 ;;
esac
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# Unpack pugixml's Debian sources into build/deps/pugixml (once).
unpack_pugixml() {
  [ -f build/deps/pugixml/CMakeLists.txt ] && return 0
  local sources=/etc/apt/sources.list.d/debian.sources
  if [ -f "$sources" ] && grep -q '^Types: deb$' "$sources"; then
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' "$sources"
    $sudo apt-get update
  fi
  rm -rf build/deps/unpack && mkdir -p build/deps/unpack
  (cd build/deps/unpack && apt-get source --only-source pugixml)
  rm -rf build/deps/pugixml
  mv "$(find build/deps/unpack -mindepth 1 -maxdepth 1 -type d -name 'pugixml-*' | head -n 1)" build/deps/pugixml
  rm -rf build/deps/unpack
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ $windows = yes ]; then unpack_pugixml; fi
exit 0
