#!/usr/bin/env bash
# Install the Debian packages the build needs, when any is missing; with --ci,
# also the tools only CI uses (clang-format for scripts/format.sh --check, ccache,
# clang with its libFuzzer runtime for scripts/fuzz.sh).
# The 32-bit deliverables (the m32 preset) are built with -m32: g++-multilib,
# and the i386 packages of what their stand-in and tests link (pugixml,
# GoogleTest), for which dpkg must know the i386 architecture. Where the kernel
# runs no 32-bit programs (these machines' does not), the 32-bit tests run under
# qemu-user's i386 emulator (cmake/m32.cmake).
# With --windows, what the Windows builds (the win64 and win32 presets) need
# instead: the mingw-w64 cross compilers, wine to run what they make, and the
# sources of the libraries they link, built with the same compilers: GoogleTest's
# from the googletest package, pugixml's from Debian's source package, which
# this script unpacks into build/deps/ (for which apt's Debian entry gets
# deb-src among its Types and dpkg-dev is installed).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
          libpugixml-dev libxml2-dev pkg-config
          g++-multilib libpugixml-dev:i386 libgtest-dev:i386 libgmock-dev:i386 qemu-user)
windows=no
case "${1:-}" in
  "") ;;
  --ci) packages+=(clang-format clang libclang-rt-14-dev ccache) ;;
  --windows)
    windows=yes
    packages=(cmake ninja-build googletest g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
              wine wine64 wine32:i386 dpkg-dev) ;;
  *) echo "usage: scripts/setup.sh [--ci | --windows]" >&2; exit 2 ;;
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
if [ ${#missing[@]} -eq 0 ]; then
  [ $windows = yes ] && unpack_pugixml
  exit 0
fi

echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
[ $windows = yes ] && unpack_pugixml
exit 0
