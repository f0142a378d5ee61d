#!/usr/bin/env bash
# Install the Debian packages a build needs, when any is missing:
#   scripts/setup.sh          what the 64-bit build (the default preset) needs: the demo's
#   scripts/setup.sh --all    also what the 32-bit build (the m32 preset) needs: the tests'
#   scripts/setup.sh --ci     also the tools only CI uses (clang-format for
#                             scripts/format.sh --check, ccache, clang with its libFuzzer
#                             runtime for scripts/fuzz.sh)
# The 32-bit deliverables are built with -m32: g++-multilib, and the i386
# packages of what their stand-in and tests link (pugixml, GoogleTest), for
# which dpkg must know the i386 architecture. Where the kernel runs no 32-bit
# programs (these machines' does not), the 32-bit tests run under qemu-user's
# i386 emulator (cmake/m32.cmake).
set -euo pipefail

usage="usage: scripts/setup.sh [--all | --ci]
Install the Debian packages the 64-bit build needs (--all: and the 32-bit build's;
--ci: and the tools CI uses) when any is missing, through apt-get."
packages=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
          libpugixml-dev libxml2-dev pkg-config)
m32=(g++-multilib libpugixml-dev:i386 libgtest-dev:i386 libgmock-dev:i386 qemu-user)
case "$#:${1:-}" in
  0:) ;;
  1:--all) packages+=("${m32[@]}") ;;
  1:--ci) packages+=("${m32[@]}" clang-format clang libclang-rt-14-dev ccache) ;;
  1:--help | 1:-h) echo "$usage"; exit 0 ;;
  *) echo "setup.sh: unknown argument ${1:-}" >&2; echo "$usage" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
