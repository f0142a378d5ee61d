#!/usr/bin/env bash
# Install the Debian packages the build needs, when any is missing; with --ci,
# also the tools only CI uses (clang-format for scripts/format.sh --check, and
# clang with its libFuzzer runtime for scripts/fuzz.sh).
set -euo pipefail

packages=(cmake ninja-build g++ googletest libgtest-dev libgmock-dev libbenchmark-dev
          libpugixml-dev libxml2-dev pkg-config)
case "${1:-}" in
  "") ;;
  --ci) packages+=(clang-format clang libclang-rt-14-dev) ;;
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
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
