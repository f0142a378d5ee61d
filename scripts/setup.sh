#!/usr/bin/env bash
# Install the Debian packages the build needs, when any is missing; with --ci,
# also the tools only CI uses (clang-format for scripts/format.sh --check, ccache,
# clang with its libFuzzer runtime for scripts/fuzz.sh).
# The 32-bit deliverables (the m32 preset) are built with -m32: g++-multilib,
# and the i386 packages of what their stand-in and tests link (pugixml,
# GoogleTest), for which dpkg must know the i386 architecture. Where the kernel
# runs no 32-bit programs (these machines' does not), the 32-bit tests run under
# qemu-user's i386 emulator (cmake/m32.cmake).
set -euo pipefail

packages=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
          libpugixml-dev libxml2-dev pkg-config
          g++-multilib libpugixml-dev:i386 libgtest-dev:i386 libgmock-dev:i386 qemu-user)
case "${1:-}" in
  "") ;;
  --ci) packages+=(clang-format clang libclang-rt-14-dev ccache) ;;
  *) echo "usage: scripts/setup.sh [--ci]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
