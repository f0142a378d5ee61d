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
#                             unpacks into build/deps/; this changes apt's sources
#                             when they have no source packages on (deb-src: see
#                             turn_on_source_packages), and installs dpkg-dev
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
missing, through apt-get. --windows also turns on apt's source packages (deb-src)
in its Debian entries when no entry has them on, to fetch pugixml's sources."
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

# apt's source packages, which apt-get source needs: when no entry has them on,
# they are turned on in apt's Debian entries, in either form apt reads: deb822
# (sources.list.d/debian.sources, whose Types: gets deb-src) or one-line
# (sources.list, whose Debian deb lines are repeated as deb-src lines in
# sources.list.d/hb-bramble-deb-src.list). With neither, the script stops before
# it installs anything and says what to add.
apt_etc=/etc/apt
deb822=$apt_etc/sources.list.d/debian.sources
oneline=$apt_etc/sources.list
debian_line='^[[:space:]]*deb[[:space:]].*debian'
source_packages_on() {
  grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' $oneline $apt_etc/sources.list.d/*.list \
    $apt_etc/sources.list.d/*.sources
}
check_source_packages() {
  source_packages_on || { [ -f $deb822 ] && grep -q '^Types: deb$' $deb822; } || grep -Eqs "$debian_line" $oneline || {
    echo "setup.sh: apt has no source packages (deb-src) on, and neither $deb822 nor $oneline has a Debian entry" \
      "this script can turn them on in: add a deb-src line for Debian's archive to $oneline, for example" \
      "'deb-src http://deb.debian.org/debian bookworm main', and run it again" >&2
    exit 1
  }
}
turn_on_source_packages() {
  source_packages_on && return 0
  if [ -f $deb822 ] && grep -q '^Types: deb$' $deb822; then
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' $deb822
  else
    grep -E "$debian_line" $oneline | sed -E 's/^[[:space:]]*deb([[:space:]])/deb-src\1/' |
      $sudo tee $apt_etc/sources.list.d/hb-bramble-deb-src.list >/dev/null
  fi
  $sudo apt-get update
}

# Unpack pugixml's Debian sources into build/deps/pugixml (once).
unpack_pugixml() {
  [ -f build/deps/pugixml/CMakeLists.txt ] && return 0
  turn_on_source_packages
  rm -rf build/deps/unpack && mkdir -p build/deps/unpack
  (cd build/deps/unpack && apt-get source --only-source pugixml)
  rm -rf build/deps/pugixml
  mv "$(find build/deps/unpack -mindepth 1 -maxdepth 1 -type d -name 'pugixml-*' | head -n 1)" build/deps/pugixml
  rm -rf build/deps/unpack
}
if [ $windows = yes ] && [ ! -f build/deps/pugixml/CMakeLists.txt ]; then check_source_packages; fi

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
